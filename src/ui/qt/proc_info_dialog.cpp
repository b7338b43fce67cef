/*
 * Builds the fixed-size process information dialog at laid-out places: a picture, labels, a
 * read-only path box, a locate link, an OK button and an optional more-details part that a toggle
 * opens. Clicks go to TFormProcInfo through HandleEvent, and the form fills the dialog through
 * SetLabelCaption, SetPathText, DrawLargeIcon and SetMoreDetails. ShowModal blocks in exec until
 * BTNOK, the frame's close button or Close ends it; Escape does not.
 */
#include "ui/qt/proc_info_dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/proc_info_layout.h"
#include "snapshot/ui_text.h"
#include "ui/qt/layout_place.h"
#include "ui/qt/window_style.h"

namespace halvane {

namespace {

QString ToQString(const std::string& text) {
  return QString::fromStdString(text);
}

void Colour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  // setPalette replaces the whole palette, so the current palette is copied and only one role is
  // changed.
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
}

// A label as wide and high as its text with its top-left corner at `corner`'s; its text is
// never markup.
QLabel* TextLabel(QWidget* parent, const LayoutRect& corner, bool bold = false) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(WindowFont(kWindowFontPixels, bold));
  label->setMargin(0);
  label->setIndent(0);
  // Only moved, not sized: callers call adjustSize after setting the text, or resize the label as
  // Label5 does.
  label->move(corner.left, corner.top);
  return label;
}

QLabel* TextLabel(QWidget* parent, ProcInfoLabel label, bool bold = false) {
  return TextLabel(parent, ProcInfoLabelCorner(label), bold);
}

QFrame* Line(QWidget* parent, const LayoutRect& place, const QColor& colour) {
  // A frame with no frame shape, filled with its Window colour, is a plain coloured bar the size
  // of place.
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
  // Fires only on a left-button release inside the label, so dragging off the label cancels the
  // click; with no onClick set, nothing happens.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
    onClick();
}

ProcInfoDialog::ProcInfoDialog(TFormProcInfo& form, const PixmapImageStore* largeImages,
                               QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      form_(form),
      largeImages_(largeImages),
      picture_(kProcInfoPictureSize, kProcInfoPictureSize) {
  setWindowTitle(QString::fromUtf8(Tr(TFormProcInfo::kCaption)));
  setFont(WindowFont());
  setFixedSize(TFormProcInfo::kClientWidth, TFormProcInfo::kClientHeight);
  setModal(true);
  // Icons are painted onto this transparent picture, so the parts they leave uncovered show the
  // panel behind.
  picture_.fill(Qt::transparent);
  BuildControls();
  // Tab goes from BTNOK to the path box, and focus starts on BTNOK.
  setTabOrder(BTNOK, EPath);
  BTNOK->setFocus();
}

void ProcInfoDialog::BuildControls() {
  Panel1 = new QWidget(this);
  // Panel1 covers the base client area; PanelMore is a separate child of the dialog.
  Panel1->setGeometry(0, 0, TFormProcInfo::kClientWidth, TFormProcInfo::kClientHeight);
  UsePanelColours(Panel1);

  Image1 = new QLabel(Panel1);
  Image1->setGeometry(ToQRect(kImage1Place));
  Image1->setPixmap(picture_);

  LabExe = TextLabel(Panel1, ProcInfoLabel::LabExe, /*bold=*/true);
  LabExeDes = TextLabel(Panel1, ProcInfoLabel::LabExeDes);
  LabExeDes->setEnabled(false);  // drawn greyed
  LabPID = TextLabel(Panel1, ProcInfoLabel::LabPID);
  Labcomp = TextLabel(Panel1, ProcInfoLabel::Labcomp);

  Shape1 = Line(Panel1, kShape1Place, kLineColour);
  Label5 = TextLabel(Panel1, kLabel5Place);
  Label5->setText(QString::fromUtf8(Tr(kLabel5Caption)));
  // Label5 takes its laid-out size instead of being sized to its text.
  Label5->resize(kLabel5Place.width, kLabel5Place.height);

  EPath = new QLineEdit(Panel1);
  EPath->setGeometry(ToQRect(kEPathPlace));
  EPath->setFont(WindowFont());
  EPath->setReadOnly(true);
  EPath->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; border: 1px solid %2; }")
                           .arg(kPathColour.name(), kLineColour.name()));

  LabLocate = new LinkLabel(QString::fromUtf8(Tr(kLabLocateCaption)), Panel1);
  LabLocate->setGeometry(ToQRect(kLabLocatePlace));
  // The link's click reaches LabLocateClick inside HandleEvent, as BTNOK's click reaches
  // BTNOKClick.
  LabLocate->onClick = [this] { form_.HandleEvent([this] { form_.LabLocateClick(); }); };

  Shape2 = Line(Panel1, kShape2Place, kLineColour);

  BTNOK = new GlyphButton(QString::fromUtf8(Tr(kBTNOKCaption)), QPixmap(), Panel1);
  BTNOK->setGeometry(ToQRect(kBTNOKPlace));
  BTNOK->SetColours(kOkColours);
  connect(BTNOK, &QAbstractButton::clicked, this,
          [this] { form_.HandleEvent([this] { form_.BTNOKClick(); }); });
}

// The toggle and the part it opens, one line a detail; the part starts closed.
void ProcInfoDialog::SetMoreDetails(const std::vector<ProcInfoLine>& lines) {
  // Each call rebuilds the part; deleting the old panel also deletes the controls on it.
  delete PanelMore;
  moreLines_ = static_cast<int>(lines.size());
  PanelMore = new QWidget(this);
  PanelMore->setGeometry(ToQRect(MoreDetailsPartPlace(moreLines_)));
  UsePanelColours(PanelMore);
  // Each line takes its places from the layout by index. For example, the third detail uses
  // MoreDetailCaptionPlace(2) and MoreDetailTextPlace(2).
  for (int line = 0; line < moreLines_; ++line) {
    const ProcInfoLine& detail = lines[static_cast<std::size_t>(line)];
    QLabel* caption = TextLabel(PanelMore, MoreDetailCaptionPlace(line));
    caption->setText(ToQString(detail.caption));
    caption->adjustSize();
    auto* text = new QLineEdit(PanelMore);
    text->setGeometry(ToQRect(MoreDetailTextPlace(line)));
    text->setFont(WindowFont());
    text->setReadOnly(true);
    text->setText(ToQString(detail.text));
    // Cursor 0 shows a long value from its start.
    text->setCursorPosition(0);
  }
  // The toggle is made and connected only once, so later calls keep its state and add no second
  // connection.
  if (BTNMore == nullptr) {
    BTNMore = new QToolButton(Panel1);
    BTNMore->setGeometry(ToQRect(kMoreTogglePlace));
    BTNMore->setAutoRaise(true);
    BTNMore->setCheckable(true);
    BTNMore->setFont(WindowFont());
    connect(BTNMore, &QToolButton::toggled, this, [this](bool open) { ShowMore(open); });
  }
  // Keeps the user's open or closed choice across rebuilds and sizes the dialog for the new line
  // count.
  ShowMore(BTNMore->isChecked());
}

void ProcInfoDialog::ShowMore(bool open) {
  BTNMore->setText(QString::fromUtf8(open ? Tr(kMoreOpenCaption) : Tr(kMoreClosedCaption)));
  PanelMore->setVisible(open);
  // When open, the height comes from ProcInfoHeightWithMore for the current line count; when
  // closed, it is the base height.
  setFixedSize(TFormProcInfo::kClientWidth,
               open ? ProcInfoHeightWithMore(moreLines_) : TFormProcInfo::kClientHeight);
}

QLabel* ProcInfoDialog::Label(ProcInfoLabel label) const {
  switch (label) {
    case ProcInfoLabel::LabExe:
      return LabExe;
    case ProcInfoLabel::LabExeDes:
      return LabExeDes;
    case ProcInfoLabel::LabPID:
      return LabPID;
    case ProcInfoLabel::Labcomp:
      // Labcomp, and any value outside the enumeration, reaches the return after the switch.
      break;
  }
  return Labcomp;
}

void ProcInfoDialog::SetLabelCaption(ProcInfoLabel label, const std::string& caption) {
  QLabel* control = Label(label);
  control->setText(ToQString(caption));
  control->adjustSize();  // sized to its text
}

void ProcInfoDialog::SetPathText(const std::string& text) {
  EPath->setText(ToQString(text));
  EPath->setCursorPosition(0);
}

void ProcInfoDialog::DrawLargeIcon(int largeIconIndex, int x, int y) {
  // With no image store, or no picture at that index, the picture stays as it was.
  const QPixmap icon = largeImages_ ? largeImages_->Pixmap(largeIconIndex) : QPixmap();
  if (icon.isNull())
    return;
  {
    // The painter ends with its scope before the picture goes to Image1, and each call draws over
    // what earlier calls drew.
    QPainter painter(&picture_);
    painter.drawPixmap(x, y, icon);
  }
  Image1->setPixmap(picture_);
}

void ProcInfoDialog::ShowModal() {
  // Blocks until the dialog closes.
  exec();
}

void ProcInfoDialog::Close() {
  close();
}

void ProcInfoDialog::closeEvent(QCloseEvent* event) {
  CloseAction action = CloseAction::Hide;
  // The form hears of the close first; Hide is the action it is given to start with.
  form_.FormClose(action);
  // Freeing is the owner's part once the modal showing has ended.
  QDialog::closeEvent(event);
}

// Only BTNOK and the frame close the dialog; Enter clicks BTNOK while it has the focus.
void ProcInfoDialog::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Escape is accepted and dropped, so QDialog does not reject and close the dialog.
  if (key == Qt::Key_Escape) {
    event->accept();
    return;
  }
  // Enter pressed while another control has the focus goes to QDialog's own handling.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && BTNOK->hasFocus()) {
    BTNOK->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace halvane
