#pragma once

#include "core/photometry.h"
#include "core/results.h"
#include "pictures/diagram_options.h"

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
