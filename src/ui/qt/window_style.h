#pragma once
#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

namespace halvane {

// The window's fixed colours. Its panels, button faces, rows and header keep these light
// backgrounds whatever the desktop's palette, so each background has the text colours that read
// on it here too; a dark desktop palette changes none of them.

// topPanel, bottomPanel and the details dialog.
inline const QColor kPanelColor(236, 245, 248);
inline const QColor kPanelTextColor(Qt::black);
inline const QColor kPanelDisabledTextColor(190, 190, 190);  // a greyed label
inline const QColor kPanelEtchColor(Qt::white);              // the greyed label's etched shadow
inline const QColor kPanelFieldColor(Qt::white);             // the check boxes' squares
inline const QColor kLinkColor(Qt::blue);
inline const QColor kAppCountColor(Qt::red);
inline const QColor kNetCountColor(Qt::blue);
inline const QColor kAccessNoteColor(Qt::darkGray);

// Glyph buttons.
inline const QColor kButtonFace(244, 244, 240);
inline const QColor kButtonTextColor(Qt::black);
inline const QColor kButtonDisabledTextColor(150, 150, 150);
inline const QColor kButtonHighlight(106, 141, 244);  // pressed or focused glyph button
inline const QColor kButtonHotTrack(255, 199, 60);    // glyph button under the pointer

// The connection list's rows and header.
inline const QColor kCellColor(Qt::white);
inline const QColor kCellTextColor(Qt::black);
inline const QColor kCellHintColor(110, 110, 110);  // why a cell is empty; 5:1 on white
inline const QColor kSelectionColor(0, 128, 64);    // the selected row, focused or not
inline const QColor kSelectionTextColor(Qt::white);
inline const QColor kClosedSelectionColor(90, 120, 105);  // a selected closed row; 4.8:1
inline const QColor kGridColor(153, 180, 209);            // the active window caption's colour
inline const QColor kHeaderColor(Qt::white);
inline const QColor kHeaderTextColor(Qt::black);
inline const QColor kHeaderHotColor(0, 0, 255);  // caption under the pointer
inline const QColor kHeaderLineColor(213, 213, 213);

inline constexpr int kWindowFontPixels = 11;  // Arial 8 pt
inline constexpr int kHeaderFontPixels = 13;  // the header's 10 pt caption font

// Device pixels to a layout pixel on the screen with the most: pictures drawn for it stay sharp.
qreal ScreenPixelRatio();

// Arial where it exists, else a look-alike, with the CJK font for the Chinese captions.
QFont WindowFont(int pixelSize = kWindowFontPixels, bool bold = false);

// The light palette the whole program draws with, whatever the desktop's: menus, tooltips,
// scroll bars and message boxes then match the fixed light panels, and every text keeps the
// contrast it has on them.
QPalette LightPalette();
// Makes LightPalette the application's palette; a later change of the desktop's colours keeps it.
void UseLightPalette();

// Paints `panel` in kPanelColor and gives it, and the labels, check boxes and links on it, the
// panel's text colours in every state.
void UsePanelColours(QWidget* panel);

}  // namespace halvane
