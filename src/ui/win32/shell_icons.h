#pragma once
#include <windows.h>

#include <commctrl.h>

#include "view/icon_list.h"

namespace halvane {

// The shell's system image list of small (true) or large icons: shared with the shell, never
// destroyed here. Null when the shell gives none.
HIMAGELIST SystemImageList(bool small);

// The system image list index the shell gives a file's name, without touching the file
// (SHGFI_USEFILEATTRIBUTES as a normal file), or -1.
class ShellSystemIcons : public ISystemIcons {
 public:
  int SystemIconIndex(const std::string& path) override;
};

// The icons' sizes at the design resolution: the rows' and the details dialog's.
constexpr int kSmallIconPixels = 16;
constexpr int kLargeIconPixels = 32;

// The images of one IconList: icons copied out of the system image lists into an image list
// of this program's own. At `iconPixels` (the design size scaled to the monitor), each icon
// comes from the smallest system list at least that large, so a high resolution gets the
// shell's larger pictures instead of small ones stretched; at 0, at the size of the first
// system list copied from.
class SystemImageListStore : public IImageStore {
 public:
  explicit SystemImageListStore(int iconPixels = 0) : iconPixels_(iconPixels) {}
  ~SystemImageListStore() override;
  SystemImageListStore(const SystemImageListStore&) = delete;
  SystemImageListStore& operator=(const SystemImageListStore&) = delete;

  int ImageCount() const override;
  int AddSystemIcon(int systemIndex, bool smallSystemList) override;
  // Null until the first icon was copied.
  HIMAGELIST Handle() const { return images_; }

 private:
  HIMAGELIST SourceList(bool smallSystemList) const;

  int iconPixels_;
  HIMAGELIST images_ = nullptr;
};

}  // namespace halvane
