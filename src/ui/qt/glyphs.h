#pragma once
#include <QPixmap>

#include "app/button_glyph.h"

namespace halvane {

// The window's pictures, drawn in code.

// A glyph button's picture, 16 x 16, drawn from its shapes (app/glyph_shapes.h).
QPixmap ButtonGlyphPicture(ButtonGlyph glyph);

// The grey form a glyph button shows while it is disabled.
QPixmap GreyForm(const QPixmap& glyph);

// IconPicture: kManagePictureWidth x kManagePictureHeight, a small window with an orange title bar
// and a green plus sign, on white.
QPixmap ManagePicture();

// A generic program file icon of the given size, for when the icon theme has none.
// `size` layout pixels, drawn for `pixelRatio` device pixels to each.
QPixmap GenericProgramPicture(int size, qreal pixelRatio = 1);

}  // namespace halvane
