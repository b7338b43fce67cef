/*
 * Builds a fixed-size dialog on one panel and fills it from the controller: captions, the path, a
 * large icon painted into picture_, and an optional part with further details. Clicks on the
 * locate link and on OK, and the closing, go back to the controller through HandleEvent. Each
 * SetMoreDetails rebuilds PanelMore from scratch and creates the toggle on its first call.
 * ShowMore then sets the part's visibility and the dialog's fixed height together. LinkLabel is a
 * label that runs onClick on a left release inside itself.
 */
#include "ui/qt/details_dialog.h"

#include <algorithm>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/details_dialog_layout.h"
#include "text/ui_text.h"
#include "ui/qt/layout_place.h"
#include "ui/qt/window_style.h"

namespace halvane {

namespace {

QString ToQString(const std::string& text) {
  return QString::fromStdString(text);
}

// Changes one role on a copy of the palette and leaves the other roles as they were.
void Colour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
}

// A label as wide and high as its text with its top-left corner at `corner`'s; its text is
// never markup.
QLabel* TextLabel(QWidget* parent, const LayoutRect& corner, bool bold = false) {
  // Only the position is set; callers give the size afterwards, through adjustSize or setGeometry.
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(WindowFont(kWindowFontPixels, bold));
  label->setMargin(0);
  label->setIndent(0);
  label->move(corner.left, corner.top);
  return label;
}

QLabel* TextLabel(QWidget* parent, DetailsLabel label, bool bold = false) {
  return TextLabel(parent, DetailsLabelCorner(label), bold);
}

// A line is a frameless frame whose Window colour fills its whole place.
QFrame* Line(QWidget* parent, const LayoutRect& place, const QColor& colour) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::NoFrame);
  line->setGeometry(ToQRect(place));
  line->setAutoFillBackground(true);
  Colour(line, QPalette::Window, colour);
  return line;
}

}  // namespace

LinkLabel::LinkLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
  QFont font = WindowFont();
  font.setUnderline(true);
  setFont(font);
  Colour(this, QPalette::WindowText, kLinkColor);
  setCursor(Qt::PointingHandCursor);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // Only a left release still inside the label counts, so dragging off it cancels. Nothing runs
  // while onClick is empty.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
    onClick();
}

// picture_ holds device pixels: the icon size times the screen ratio, so 48 x 48 for a 32-pixel
// icon at a ratio of 1.5.
DetailsDialog::DetailsDialog(DetailsDialogController& form, const PixmapImageStore* largeImages,
                             QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      controller_(form),
      largeImages_(largeImages),
      picture_(qRound(kDetailsPictureSize * ScreenPixelRatio()),
               qRound(kDetailsPictureSize * ScreenPixelRatio())) {
  setWindowTitle(QString::fromUtf8(Tr(DetailsDialogController::kCaption)));
  setFont(WindowFont());
  setFixedSize(DetailsDialogController::kClientWidth, DetailsDialogController::kClientHeight);
  setModal(true);
  // Setting the ratio makes picture_ paint at its logical size.
  picture_.setDevicePixelRatio(ScreenPixelRatio());  // sharp at 150 % and 200 %
  picture_.fill(Qt::transparent);
  BuildControls();
  // OK comes first and the path second in the tab order; SetMoreDetails later puts the toggle
  // after the path.
  setTabOrder(okButton, ProgramPath);
  // Enter clicks OK only while OK has the focus, so it starts with it.
  okButton->setFocus();
}

void DetailsDialog::BuildControls() {
  contentPanel = new QWidget(this);
  contentPanel->setGeometry(0, 0, DetailsDialogController::kClientWidth,
                            DetailsDialogController::kClientHeight);
  UsePanelColours(contentPanel);

  IconPicture = new QLabel(contentPanel);
  IconPicture->setGeometry(ToQRect(kIconPicturePlace));
  IconPicture->setPixmap(picture_);

  ProgramName = TextLabel(contentPanel, DetailsLabel::ProgramName, /*bold=*/true);
  ProgramDescription = TextLabel(contentPanel, DetailsLabel::ProgramDescription);
  ProgramDescription->setEnabled(false);  // drawn greyed
  ProcessId = TextLabel(contentPanel, DetailsLabel::ProcessId);
  CompanyName = TextLabel(contentPanel, DetailsLabel::CompanyName);

  Shape1 = Line(contentPanel, kShape1Place, kLineColour);
  pathCaption = TextLabel(contentPanel, kPathCaptionPlace);
  pathCaption->setText(QString::fromUtf8(Tr(kPathCaption)));
  // Widens the place to the translated caption's width so a longer translation is not cut off.
  pathCaption->setGeometry(ToQRect(WidenedFor(kPathCaptionPlace, pathCaption->sizeHint().width())));

  ProgramPath = new QLineEdit(contentPanel);
  ProgramPath->setGeometry(ToQRect(kProgramPathPlace));
  ProgramPath->setFont(WindowFont());
  ProgramPath->setReadOnly(true);
  ProgramPath->setStyleSheet(
      QStringLiteral("QLineEdit { background-color: %1; color: %2; border: 1px solid %3; }")
          .arg(kPathColour.name(), kPanelTextColor.name(), kLineColour.name()));

  LocateLink = new LinkLabel(QString::fromUtf8(Tr(kLocateCaption)), contentPanel);
  LocateLink->setGeometry(ToQRect(WidenedFor(kLocateLinkPlace, LocateLink->sizeHint().width())));
  // The link's click reaches the controller inside HandleEvent, like OK's click.
  LocateLink->onClick = [this] {
    controller_.HandleEvent([this] { controller_.OnLocateClicked(); });
  };

  Shape2 = Line(contentPanel, kShape2Place, kLineColour);

  okButton = new GlyphButton(QString::fromUtf8(Tr(kOkCaption)), QPixmap(), contentPanel);
  okButton->setGeometry(ToQRect(kOkButtonPlace));
  okButton->SetColours(kOkColours);
  connect(okButton, &QAbstractButton::clicked, this,
          [this] { controller_.HandleEvent([this] { controller_.OnOkClicked(); }); });
}

// The toggle and the part it opens, one line a detail; the part starts closed.
void DetailsDialog::SetMoreDetails(const std::vector<DetailsLine>& lines) {
  // The previous part is deleted along with its children; on the first call PanelMore is null.
  delete PanelMore;
  moreLines_ = static_cast<int>(lines.size());
  PanelMore = new QWidget(this);
  PanelMore->setGeometry(ToQRect(MoreDetailsPartPlace(moreLines_)));
  UsePanelColours(PanelMore);
  const QFontMetrics metrics(WindowFont());
  // The caption column is as wide as the widest caption, with kMoreCaptionWidth as the least.
  // Every line's caption and text are placed from this one width.
  int captionWidth = kMoreCaptionWidth;
  for (const DetailsLine& detail : lines)
    captionWidth = std::max(captionWidth, metrics.horizontalAdvance(ToQString(detail.caption)));
  for (int line = 0; line < moreLines_; ++line) {
    const DetailsLine& detail = lines[static_cast<std::size_t>(line)];
    QLabel* caption = TextLabel(PanelMore, MoreDetailCaptionPlace(line, captionWidth));
    caption->setText(ToQString(detail.caption));
    caption->adjustSize();
    auto* text = new QLineEdit(PanelMore);
    text->setGeometry(ToQRect(MoreDetailTextPlace(line, captionWidth)));
    text->setFont(WindowFont());
    text->setReadOnly(true);
    text->setText(ToQString(detail.text));
    // Moving the cursor to 0 shows the start of a long text.
    text->setCursorPosition(0);
  }
  // The toggle is created once; later calls keep it along with its checked state.
  if (moreButton == nullptr) {
    moreButton = new QToolButton(contentPanel);
    moreButton->setGeometry(ToQRect(kMoreTogglePlace));
    moreButton->setAutoRaise(true);
    moreButton->setCheckable(true);
    moreButton->setFont(WindowFont());
    connect(moreButton, &QToolButton::toggled, this, [this](bool open) { ShowMore(open); });
    setTabOrder(ProgramPath, moreButton);  // after the dialog's own controls
  }
  // Applies the toggle's state to the new part: closed after the first call, unchanged after later
  // ones.
  ShowMore(moreButton->isChecked());
}

void DetailsDialog::ShowMore(bool open) {
  moreButton->setText(QString::fromUtf8(open ? Tr(kMoreOpenCaption) : Tr(kMoreClosedCaption)));
  PanelMore->setVisible(open);
  // The fixed height grows by the further lines only while the part is open.
  setFixedSize(DetailsDialogController::kClientWidth,
               open ? DetailsHeightWithMore(moreLines_) : DetailsDialogController::kClientHeight);
}

QLabel* DetailsDialog::Label(DetailsLabel label) const {
  switch (label) {
    case DetailsLabel::ProgramName:
      return ProgramName;
    case DetailsLabel::ProgramDescription:
      return ProgramDescription;
    case DetailsLabel::ProcessId:
      return ProcessId;
    case DetailsLabel::CompanyName:
      break;
  }
  // CompanyName, and any value the switch does not list, give CompanyName.
  return CompanyName;
}

void DetailsDialog::SetLabelCaption(DetailsLabel label, const std::string& caption) {
  QLabel* control = Label(label);
  control->setText(ToQString(caption));
  control->adjustSize();  // sized to its text
}

void DetailsDialog::SetPathText(const std::string& text) {
  ProgramPath->setText(ToQString(text));
  // Moving the cursor to 0 shows the start of a long path.
  ProgramPath->setCursorPosition(0);
}

void DetailsDialog::DrawLargeIcon(int largeIconIndex, int x, int y) {
  // A null store or an empty pixmap leaves picture_ as it was.
  const QPixmap icon = largeImages_ ? largeImages_->Pixmap(largeIconIndex) : QPixmap();
  if (icon.isNull())
    return;
  {
    // The inner block ends the painter before the label gets the pixmap.
    QPainter painter(&picture_);
    painter.drawPixmap(x, y, icon);
  }
  IconPicture->setPixmap(picture_);
}

void DetailsDialog::ShowModal() {
  exec();
}

void DetailsDialog::Close() {
  close();
}

void DetailsDialog::closeEvent(QCloseEvent* event) {
  CloseAction action = CloseAction::Hide;
  // The form hears of every closing, whether from Esc, the frame or Close, before the base class
  // closes the dialog.
  controller_.OnClose(action);
  // Freeing is the owner's part once the modal showing has ended.
  QDialog::closeEvent(event);
}

// Esc closes the dialog as its frame's close button does; Enter clicks okButton while it has the
// focus.
void DetailsDialog::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Escape) {
    event->accept();
    close();
    return;
  }
  // With the focus elsewhere, Enter goes to the base dialog's handling.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && okButton->hasFocus()) {
    okButton->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace halvane
