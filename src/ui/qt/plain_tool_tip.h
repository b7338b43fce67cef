#pragma once
#include <QString>

namespace halvane {

// A tooltip that shows `text` literally and on one line. Qt guesses whether a tooltip is markup,
// so the text goes escaped into a paragraph that keeps its spaces and never wraps.
QString PlainToolTip(const QString& text);

}  // namespace halvane
