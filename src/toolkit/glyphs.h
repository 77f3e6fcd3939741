#pragma once

#include <windows.h>

#include "toolkit/gdi_handles.h"

// A 16-pixel button glyph from the program's bitmap resources, as an icon; the colour of the bitmap's top left pixel
// is left out. None when there is no such bitmap.
TIconHandle LoadGlyphIcon(const wchar_t* resource);
