#pragma once

#include <windows.h>

#include "pictures/compute/diagram_geometry.h"

// The background colour with the lowest bit of red, green and blue inverted: text in it is there but unseen.
COLORREF ToggleLowBits(COLORREF color);

// Fills the picture inside a 1-pixel frame, writes the faint name line, and draws the centre circle, the cross
// and the spokes of every 10 degrees. 0, or 1003 when the drawing failed.
int DrawPictureBackground(HDC dc, int width, int height, int fontHeight, bool thumbnail, bool largeCopy,
                          const TPictureScale& scale, COLORREF backColor, COLORREF frameColor, bool filled);
