#pragma once
#include <windows.h>

#include <commctrl.h>

#include "app/button_glyph.h"

namespace halvane {

// A button image list of `size` x `size`: one image per button state (normal, hot, pressed,
// disabled, defaulted, stylus hot), the disabled one in grey. The caller destroys it.
// The pictures are 16 x 16 at 96 DPI.
HIMAGELIST MakeGlyphImageList(ButtonGlyph glyph, int size);

// The manage picture: a small window with an orange title bar and a green plus sign, on white,
// kManagePictureWidth x kManagePictureHeight at 96 DPI (`width` x `height` here). The caller
// deletes it.
HBITMAP MakeManagePicture(int width, int height);

}  // namespace halvane
