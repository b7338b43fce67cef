#include "view/icon_list.h"

#include <algorithm>

namespace halvane {

int IconList::IconIndexForFile(const std::string& path) {
  int systemIndex = -1;
  try {
    systemIndex = systemIcons_.SystemIconIndex(path);
  } catch (...) {
    // A desktop that cannot answer has no icon for the file.
  }
  return IndexOfSystemIcon(systemIndex);
}

int IconList::IndexOfSystemIcon(int systemIndex) {
  if (systemIndex < 0)
    return -1;
  EnsureSystemList();
  const auto found = std::find(systemIndexes_->begin(), systemIndexes_->end(), systemIndex);
  if (found != systemIndexes_->end()) {
    return loadedCount_ + static_cast<int>(found - systemIndexes_->begin());
  }
  const int ownIndex = CopySystemIcon(systemIndex);
  // A failed copy is not remembered, so the next request for this icon tries again.
  if (ownIndex >= 0)
    systemIndexes_->push_back(systemIndex);
  return ownIndex;
}

int IconList::CopySystemIcon(int systemIndex) {
  EnsureSystemList();
  try {
    return images_.AddSystemIcon(systemIndex, smallSystemList_);
  } catch (...) {
    return -1;  // the icon could not be fetched or added
  }
}

void IconList::EnsureSystemList() {
  if (systemList_)
    return;
  // Only the width decides: exactly 16 shares the small system list, every other width the large.
  smallSystemList_ = width_ == 16;
  systemList_ = true;
  systemIndexes_ = std::make_unique<std::vector<int>>();
}

void IconList::Loaded() {
  loadedCount_ = images_.ImageCount();
}

}  // namespace halvane
