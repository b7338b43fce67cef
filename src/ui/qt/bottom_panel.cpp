#include "ui/qt/bottom_panel.h"

#include "app/main_window_layout.h"
#include "snapshot/ui_text.h"
#include "ui/qt/glyphs.h"
#include "ui/qt/layout_place.h"
#include "ui/qt/window_style.h"

namespace halvane {

namespace {

QCheckBox* OptionCheckBox(OptionBox tag, QWidget* parent) {
  const OptionBoxInfo& info = *OptionBoxInfoOf(tag);  // one of the four boxes
  auto* box = new QCheckBox(QString::fromUtf8(Tr(info.caption)), parent);
  box->setFont(WindowFont());
  box->setProperty("Tag", static_cast<int>(tag));
  box->setChecked(info.checkedAtStart);
  box->setGeometry(ToQRect(OptionBoxPlace(info)));
  return box;
}

GlyphButton* CommandButton(const CommandButtonInfo& info, QWidget* parent) {
  auto* button =
      new GlyphButton(QString::fromUtf8(Tr(info.caption)), ButtonGlyphPicture(info.glyph), parent);
  button->setGeometry(ToQRect(info.place));
  return button;
}

}  // namespace

BottomPanel::BottomPanel(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kBottomPanelHeight);
  UsePanelColours(this);

  CBShowLocal = OptionCheckBox(OptionBox::ShowLocal, this);
  CBAutoRefresh = OptionCheckBox(OptionBox::AutoRefresh, this);
  CBAlwaysTop = OptionCheckBox(OptionBox::AlwaysTop, this);
  BTNRefresh = CommandButton(kRefreshButton, this);
  BTNEndPro = CommandButton(kEndProButton, this);
  CBShowInfo = OptionCheckBox(OptionBox::ShowInfo, this);

  LabEmail = new QLabel(QString::fromUtf8(kEmailCaption), this);
  LabEmail->setFont(WindowFont());
  LabEmail->setGeometry(ToQRect(kEmailPlace));
  LabMailLink = new QLabel(
      QStringLiteral("<a href=\"%1\">%2</a>")
          .arg(QString::fromLatin1(kMailAddress), QString::fromStdString(MailLinkText())),
      this);
  LabMailLink->setFont(WindowFont());
  LabMailLink->setTextFormat(Qt::RichText);
  LabMailLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  LabMailLink->setOpenExternalLinks(false);
  LabMailLink->setCursor(Qt::PointingHandCursor);
  LabMailLink->setGeometry(ToQRect(kMailLinkPlace));
}

QCheckBox* BottomPanel::Box(OptionBox box) const {
  switch (box) {
    case OptionBox::ShowLocal:
      return CBShowLocal;
    case OptionBox::AutoRefresh:
      return CBAutoRefresh;
    case OptionBox::AlwaysTop:
      return CBAlwaysTop;
    case OptionBox::ShowInfo:
      return CBShowInfo;
    case OptionBox::ShowIpv6:
    case OptionBox::Highlight:
    case OptionBox::ResolveNames:
      break;  // items of the options menu
  }
  return nullptr;
}

}  // namespace halvane
