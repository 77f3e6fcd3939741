#pragma once

#include <windows.h>

#include "core/photometry.h"
#include "pictures/bitmap_holders.h"
#include "pictures/diagram_options.h"

#include <memory>
#include <mutex>

// The last picture drawn with the keep-copy switch, for the main window's repaints and magnifier. Drawn and read
// on the main thread.
extern std::unique_ptr<TCompatibleBitmapSimple> PictureSnapshot;

// Whether a picture is being drawn at this moment, on any thread.
bool PictureBusy();

// Draws the diagram picture of a record onto a DC at W x H, off screen and supersampled when the options ask for
// it. 0, 1001 or 1002 when no surface could be made, 1003 from the background, 1004 from the diagram. Drawings on
// other threads are waited for; a drawing begun from inside one on the same thread is turned away, draws nothing and
// reports 0 with `turnedAway` set.
int RenderPicture(HDC dc, int width, int height, const tIES& ies, std::int32_t flags, const TQuickDrawOptions& options,
                  bool keepCopy, bool* turnedAway = nullptr);
