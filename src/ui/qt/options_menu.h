#pragma once
#include <QAction>
#include <QActionGroup>
#include <QToolButton>

#include "app/window_surface.h"

namespace halvane {

// "选项": a button of the top panel whose menu holds the options beyond the four boxes of the
// bottom panel, each a checkable item.
class OptionsMenuButton : public QToolButton {
  Q_OBJECT
 public:
  explicit OptionsMenuButton(QWidget* parent = nullptr);

  // The menu's item of an option; null for the boxes of the bottom panel.
  QAction* Item(OptionBox box) const;

  QAction* showIpv6Item;
  QAction* highlightItem;
  QAction* resolveNamesItem;
  // The same option as the bottom panel's last box, which a narrow window leaves out of sight.
  QAction* showInfoItem;
  // The interval items, each with its seconds as data; one checked at a time.
  QActionGroup* RefreshIntervals;
  QAction* exportItem;      // "导出…"
  QAction* remoteHostItem;  // "远程主机…"
};

}  // namespace halvane
