#include "ui/qt/window_assembly.h"

#include <QStandardPaths>
#include <string>
#include <vector>

#include "app/app_urls.h"
#include "app/background_runner.h"

namespace halvane {
namespace {

std::vector<std::string> UserApplicationDirs() {
  const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (dataHome.isEmpty())
    return {};
  return {(dataHome + QStringLiteral("/applications")).toStdString()};
}

}  // namespace

// Refreshes read the tables on a thread of their own; the first one starts after OnCreate
// raised the capabilities, which it inherits.
HalvaneWindowAssembly::HalvaneWindowAssembly(RowOrigin origin)
    : systemIcons_(iconNames_, DesktopIconIndex::Build("/", UserApplicationDirs())),
      smallImages_(iconNames_),
      largeImages_(iconNames_),
      translations_(services_),
      controller_(surface_, services_, IconBackends{systemIcons_, smallImages_, largeImages_},
                  DefaultHomeUrl(), DefaultUpdateUrl(), MakeThreadRunner(), std::move(origin)),
      window_(controller_, services_, smallImages_) {
  surface_.UseLargeImages(&largeImages_);
  surface_.Bind(&window_);
}

HalvaneWindowAssembly::~HalvaneWindowAssembly() {
  surface_.Bind(nullptr);
}

}  // namespace halvane
