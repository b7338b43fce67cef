/*
 * Builds the options button and its drop-down menu: four checkable option items, a submenu of
 * refresh intervals in an exclusive group, then the export and remote host items. MainWindow
 * connects their signals and syncs the checks each time the menu opens.
 */
#include "ui/qt/options_menu.h"

#include <QMenu>

#include "app/export_file.h"
#include "app/main_window_layout.h"
#include "app/remote_texts.h"
#include "app/window_options.h"
#include "text/ui_text.h"
#include "ui/qt/window_style.h"

namespace halvane {

OptionsMenuButton::OptionsMenuButton(QWidget* parent) : QToolButton(parent) {
  setText(QString::fromUtf8(Tr(kOptionsButtonCaption)));
  setFont(WindowFont(kWindowFontPixels));
  // With InstantPopup, a press anywhere on the button opens the menu; the button has no action of
  // its own.
  setPopupMode(QToolButton::InstantPopup);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  setAutoRaise(true);
  setFixedSize(kOptionsButtonWidth, kLinkButtonHeight);
  auto* menu = new QMenu(this);
  showIpv6Item = menu->addAction(QString::fromUtf8(Tr(kShowIpv6Caption)));
  showIpv6Item->setCheckable(true);
  showIpv6Item->setChecked(true);
  highlightItem = menu->addAction(QString::fromUtf8(Tr(kHighlightCaption)));
  highlightItem->setCheckable(true);
  highlightItem->setChecked(true);
  resolveNamesItem = menu->addAction(QString::fromUtf8(Tr(kResolveNamesCaption)));
  resolveNamesItem->setCheckable(true);
  resolveNamesItem->setChecked(true);
  // Caption and starting check come from the bottom panel box's info, so the box and the item
  // start alike.
  showInfoItem =
      menu->addAction(QString::fromUtf8(Tr(OptionBoxInfoOf(OptionBox::ShowInfo)->caption)));
  showInfoItem->setCheckable(true);
  showInfoItem->setChecked(OptionBoxInfoOf(OptionBox::ShowInfo)->checkedAtStart);
  QMenu* intervals = menu->addMenu(QString::fromUtf8(Tr(kRefreshIntervalCaption)));
  RefreshIntervals = new QActionGroup(this);
  RefreshIntervals->setExclusive(true);
  // Makes one item per choice, captioned with the number and the seconds suffix and carrying the
  // seconds as data. For example, a choice of 10 reads "10" plus the suffix and carries 10. Only
  // the default starts checked.
  for (const int seconds : WindowOptions::kRefreshChoices) {
    QAction* item =
        intervals->addAction(QString::number(seconds) + QString::fromUtf8(Tr(kSecondsSuffix)));
    item->setCheckable(true);
    item->setData(seconds);
    item->setChecked(seconds == WindowOptions::kDefaultRefreshSeconds);
    RefreshIntervals->addAction(item);
  }
  menu->addSeparator();
  exportItem = menu->addAction(QString::fromUtf8(Tr(kExportCaption)));
  remoteHostItem = menu->addAction(QString::fromUtf8(Tr(kRemoteHostCaption)));
  setMenu(menu);
}

QAction* OptionsMenuButton::Item(OptionBox box) const {
  switch (box) {
    case OptionBox::ShowIpv6:
      return showIpv6Item;
    case OptionBox::Highlight:
      return highlightItem;
    case OptionBox::ResolveNames:
      return resolveNamesItem;
    case OptionBox::ShowInfo:
      return showInfoItem;
    default:
      return nullptr;
  }
}

}  // namespace halvane
