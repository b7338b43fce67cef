#include "ui/qt/options_menu.h"

#include <QMenu>

#include "app/export_file.h"
#include "app/main_window_layout.h"
#include "app/remote_texts.h"
#include "app/window_options.h"
#include "snapshot/ui_text.h"
#include "ui/qt/window_style.h"

namespace halvane {

OptionsMenuButton::OptionsMenuButton(QWidget* parent) : QToolButton(parent) {
  setText(QString::fromUtf8(Tr(kOptionsButtonCaption)));
  setFont(WindowFont(kWindowFontPixels));
  setPopupMode(QToolButton::InstantPopup);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  setAutoRaise(true);
  setFixedSize(kOptionsButtonWidth, kLinkButtonHeight);
  auto* menu = new QMenu(this);
  NShowIpv6 = menu->addAction(QString::fromUtf8(Tr(kShowIpv6Caption)));
  NShowIpv6->setCheckable(true);
  NShowIpv6->setChecked(true);
  NHighlight = menu->addAction(QString::fromUtf8(Tr(kHighlightCaption)));
  NHighlight->setCheckable(true);
  NHighlight->setChecked(true);
  NResolveNames = menu->addAction(QString::fromUtf8(Tr(kResolveNamesCaption)));
  NResolveNames->setCheckable(true);
  NResolveNames->setChecked(true);
  QMenu* intervals = menu->addMenu(QString::fromUtf8(Tr(kRefreshIntervalCaption)));
  RefreshIntervals = new QActionGroup(this);
  RefreshIntervals->setExclusive(true);
  for (const int seconds : WindowOptions::kRefreshChoices) {
    QAction* item =
        intervals->addAction(QString::number(seconds) + QString::fromUtf8(Tr(kSecondsSuffix)));
    item->setCheckable(true);
    item->setData(seconds);
    item->setChecked(seconds == WindowOptions::kDefaultRefreshSeconds);
    RefreshIntervals->addAction(item);
  }
  menu->addSeparator();
  NExport = menu->addAction(QString::fromUtf8(Tr(kExportCaption)));
  NRemoteHost = menu->addAction(QString::fromUtf8(Tr(kRemoteHostCaption)));
  setMenu(menu);
}

QAction* OptionsMenuButton::Item(OptionBox box) const {
  switch (box) {
    case OptionBox::ShowIpv6:
      return NShowIpv6;
    case OptionBox::Highlight:
      return NHighlight;
    case OptionBox::ResolveNames:
      return NResolveNames;
    default:
      return nullptr;
  }
}

}  // namespace halvane
