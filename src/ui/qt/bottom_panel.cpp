/*
 * Builds the bottom strip of the main window: the option boxes and command buttons at fixed
 * rectangles from the layout tables, then a caption and a mail link. Captions pass through Tr when
 * the panel is built, so the UI language must be set before that. Box maps an OptionBox to its
 * widget. resizeEvent keeps keyboard focus off controls the panel's edge cuts off.
 */
#include "ui/qt/bottom_panel.h"

#include "app/main_window_layout.h"
#include "text/ui_text.h"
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
  // The place is absolute within the panel, because the panel gives its children no layout.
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
  // Only the height is fixed. The width follows the window, so controls on the right can fall past
  // the edge.
  setFixedHeight(kBottomPanelHeight);
  UsePanelColours(this);

  // Qt's default tab order follows the order of creation, so the two buttons come between
  // AlwaysTop and ShowInfo.
  showLocalBox = OptionCheckBox(OptionBox::ShowLocal, this);
  autoRefreshBox = OptionCheckBox(OptionBox::AutoRefresh, this);
  alwaysTopBox = OptionCheckBox(OptionBox::AlwaysTop, this);
  refreshButton = CommandButton(kRefreshButton, this);
  endProcessButton = CommandButton(kEndProButton, this);
  showInfoBox = OptionCheckBox(OptionBox::ShowInfo, this);

  emailLabel = new QLabel(QString::fromUtf8(kEmailCaption), this);
  emailLabel->setFont(WindowFont());
  emailLabel->setGeometry(ToQRect(kEmailPlace));
  // The multi-argument arg fills %1 and %2 in one pass, so a '%' inside the URL is not replaced a
  // second time.
  mailLink = new QLabel(
      QStringLiteral("<a href=\"%1\">%2</a>")
          .arg(QString::fromStdString(MailUrl()), QString::fromStdString(MailLinkText())),
      this);
  mailLink->setFont(WindowFont());
  mailLink->setTextFormat(Qt::RichText);
  mailLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  // With external opening off, a click only emits linkActivated. Opening the address is left to
  // whatever handles that signal.
  mailLink->setOpenExternalLinks(false);
  mailLink->setCursor(Qt::PointingHandCursor);
  mailLink->setGeometry(ToQRect(kMailLinkPlace));
  // A build without a support address shows no link that leads nowhere.
  emailLabel->setVisible(!MailLinkText().empty());
  // The caption and the link are hidden together, so the caption never stands alone.
  mailLink->setVisible(!MailLinkText().empty());
}

// Tab stops only at controls the user can see: the last box lies beyond a narrow window's edge.
void BottomPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Each control's own focus policy is recorded the first time it is seen. Setting NoFocus
  // therefore does not lose it, and a later, wider panel brings it back.
  static constexpr const char* kOwnPolicy = "FocusPolicyWhenSeen";
  for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!control->property(kOwnPolicy).isValid())
      control->setProperty(kOwnPolicy, static_cast<int>(control->focusPolicy()));
    const auto own = static_cast<Qt::FocusPolicy>(control->property(kOwnPolicy).toInt());
    // contains asks for the whole rectangle, so a control only partly visible also loses focus.
    control->setFocusPolicy(rect().contains(control->geometry()) ? own : Qt::NoFocus);
  }
}

QCheckBox* BottomPanel::Box(OptionBox box) const {
  switch (box) {
    case OptionBox::ShowLocal:
      return showLocalBox;
    case OptionBox::AutoRefresh:
      return autoRefreshBox;
    case OptionBox::AlwaysTop:
      return alwaysTopBox;
    case OptionBox::ShowInfo:
      return showInfoBox;
    case OptionBox::ShowIpv6:
    case OptionBox::Highlight:
    case OptionBox::ResolveNames:
      break;  // items of the options menu
  }
  // Null for the options that live only in the menu, so callers must check the result.
  return nullptr;
}

}  // namespace halvane
