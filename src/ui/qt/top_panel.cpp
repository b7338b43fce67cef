/*
 * Builds the top panel: five plain-text labels that read as one sentence with two bold, coloured
 * counters, then the options menu button and three fixed-size link buttons. The constructor
 * creates every child with the panel as parent and packs them, in sentence order, into one
 * horizontal layout whose stretch separates the sentence from the buttons. The counters start at
 * "0" and are public members like the rest of the children.
 */
#include "ui/qt/top_panel.h"

#include <QHBoxLayout>

#include "app/main_window_layout.h"
#include "text/ui_text.h"
#include "ui/qt/glyphs.h"
#include "ui/qt/window_style.h"
#include "view/counter_sentence.h"

namespace halvane {

namespace {

// A label exactly as wide as its text, so the sentence has no gaps; its text is never markup.
QLabel* SentenceLabel(const QString& text, QWidget* parent, bool bold = false,
                      const QColor& color = QColor()) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  label->setFont(WindowFont(kWindowFontPixels, bold));
  label->setContentsMargins(0, 0, 0, 0);
  label->setMargin(0);
  label->setIndent(0);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Fixed horizontally, each label stays at its text's width even when the layout has room to
  // spare, so the spare width goes to the stretch and not into gaps between words.
  label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  // The default QColor is invalid, so a label made without a colour keeps the WindowText colour
  // the panel gives it.
  if (color.isValid()) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
  }
  return label;
}

QLabel* SentenceLabel(const char* utf8, QWidget* parent) {
  return SentenceLabel(QString::fromUtf8(utf8), parent);
}

GlyphButton* MakeLinkButton(const LinkButtonInfo& info, QWidget* parent) {
  auto* button =
      new GlyphButton(QString::fromUtf8(Tr(info.caption)), ButtonGlyphPicture(info.glyph), parent);
  // A fixed size means the layout never stretches or squeezes a link button; its width comes from
  // the button's own info.
  button->setFixedSize(info.width, kLinkButtonHeight);
  return button;
}

}  // namespace

TopPanel::TopPanel(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kTopPanelHeight);
  UsePanelColours(this);

  sentenceStart = SentenceLabel(Tr(kSentenceBeforeAppCount), this);
  programCounter = SentenceLabel(QStringLiteral("0"), this, true, kAppCountColor);
  sentenceMiddle = SentenceLabel(Tr(kSentenceBeforeNetCount), this);
  connectionCounter = SentenceLabel(QStringLiteral("0"), this, true, kNetCountColor);
  sentenceEnd = SentenceLabel(Tr(kSentenceEnd), this);
  optionsButton = new OptionsMenuButton(this);
  helpButton = MakeLinkButton(kHelpButton, this);
  updateButton = MakeLinkButton(kUpdateButton, this);
  homePageButton = MakeLinkButton(kHomePageButton, this);

  // The link buttons fill the panel's height but for kLinkButtonTop above and below them.
  auto* layout = new QHBoxLayout(this);
  // The bottom margin is whatever remains below a button placed kLinkButtonTop from the top; e.g.
  // a 30-pixel panel with a top of 4 and 22-pixel buttons leaves 4 below.
  layout->setContentsMargins(kSentenceLeft, kLinkButtonTop, 0,
                             kTopPanelHeight - kLinkButtonTop - kLinkButtonHeight);
  layout->setSpacing(0);
  for (QLabel* label :
       {sentenceStart, programCounter, sentenceMiddle, connectionCounter, sentenceEnd})
    layout->addWidget(label, 0, Qt::AlignVCenter);
  // The stretch takes all spare width and pushes the options button and the link buttons to the
  // right edge.
  layout->addStretch(1);
  layout->addWidget(optionsButton, 0, Qt::AlignVCenter);
  for (GlyphButton* button : {helpButton, updateButton, homePageButton})
    layout->addWidget(button, 0, Qt::AlignVCenter);
}

}  // namespace halvane
