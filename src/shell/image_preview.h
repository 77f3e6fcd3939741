#pragma once

#include <windows.h>

#include "shell/file_dialog.h"
#include "toolkit/gdi_handles.h"

// The save dialog's preview: the selected picture file, fitted into the pane over the chosen background.

struct TFitRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;

    bool operator==(const TFitRect&) const = default;
};

// A picture that fits the area is centred at its own size; a larger one is scaled down to touch two sides. False
// for an empty picture.
bool FitImageRect(int areaWidth, int areaHeight, int imageWidth, int imageHeight, TFitRect& result);

// A 16 x 16 bitmap of 8-pixel squares, light on the diagonal, that tiles a pane as a pattern brush.
TBitmap MakeCheckerBitmap();

// The preview's routines as the dialog's callbacks.
void SetPreviewCallbacks(TCustomDialogData& data);
// Button text, button face, button shadow and window.
void SetDialogColors(TCustomDialogData& data);
