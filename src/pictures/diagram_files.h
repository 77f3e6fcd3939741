#pragma once

#include "core/photometry.h"
#include "core/results.h"
#include "pictures/diagram_options.h"
#include "toolkit/dib_surface.h"

#include <string>

// The diagram of a record saved as a picture file of W x H pixels: the drawing's code first, then the write's
// system code. Nothing is written when the drawing fails.
void SavePictureJpeg(const std::wstring& path, int width, int height, const tIES& ies, const TQuickDrawOptions& options,
                     TResultPair& result);
void SavePicturePng(const std::wstring& path, int width, int height, const tIES& ies, const TQuickDrawOptions& options,
                    TResultPair& result);
void SavePictureBmp(const std::wstring& path, int width, int height, const tIES& ies, const TQuickDrawOptions& options,
                    TResultPair& result);
// A square metafile of (W + 1) pixels; H is not used.
void SavePictureEmf(const std::wstring& path, int width, int height, const tIES& ies, const TQuickDrawOptions& options,
                    TResultPair& result);

// A raster saver in two steps, so that a picture can be drawn while the one before it is encoded and written: the
// drawing's code, and its pixels when that is 0.
struct TDrawnPicture {
    int ErrorCode = 0;
    TDibSurface Surface;
};
enum class TRasterFormat { Bmp, Png, Jpeg };
TDrawnPicture DrawPictureFile(int width, int height, const tIES& ies, const TQuickDrawOptions& options);
// Nothing is written for a drawing that failed; its code is the first of the pair.
void SaveDrawnPicture(const std::wstring& path, TRasterFormat format, const TDrawnPicture& drawn, TResultPair& result);
