#include "pictures/diagram_files.h"

#include "core/file_io.h"
#include "pictures/picture_background.h"
#include "pictures/picture_pipeline.h"
#include "pictures/polar_diagram.h"
#include "toolkit/bmp_writer.h"
#include "toolkit/dib_surface.h"
#include "toolkit/jpeg_writer.h"
#include "toolkit/metafile.h"
#include "toolkit/png_writer.h"

#include <functional>

namespace {

// The flags of a picture file: background, diagram and the file-export scale.
constexpr std::int32_t FileFlags = dfBackground | dfDiagram | 8 | dfExport;

using TEncoder = std::function<TEncodedPicture(const TPixelRows&)>;

void WriteEncoded(const std::wstring& path, const TEncodedPicture& picture, TResultPair& result) {
    if (!picture) {
        result = {ErrorCodes::BitmapResources, 0};
        return;
    }
    result.SystemCode = WriteFileOverlapped(path, picture.Bytes.data(), picture.Bytes.size());
}

void SaveRaster(const std::wstring& path, int width, int height, const tIES& ies, const TQuickDrawOptions& options,
                const TEncoder& encode, TResultPair& result) {
    result = {};
    TDibSurface surface = TDibSurface::Create(width, height);
    if (!surface) {
        result.ErrorCode = ErrorCodes::BitmapResources;
        return;
    }
    bool turnedAway = false;
    result.ErrorCode = RenderPicture(surface.Dc(), width, height, ies, FileFlags, options, false, &turnedAway);
    // A file is never written from a drawing that did not happen.
    if (turnedAway) {
        result.ErrorCode = ErrorCodes::DrawPhotometric;
    }
    if (result.ErrorCode == 0) {
        WriteEncoded(path, encode(surface.Pixels()), result);
    }
}

} // namespace

void SavePictureJpeg(const std::wstring& path, int width, int height, const tIES& ies, const TQuickDrawOptions& options,
                     TResultPair& result) {
    SaveRaster(path, width, height, ies, options, EncodeJpeg, result);
}

void SavePicturePng(const std::wstring& path, int width, int height, const tIES& ies, const TQuickDrawOptions& options,
                    TResultPair& result) {
    SaveRaster(
        path, width, height, ies, options,
        [](const TPixelRows& rows) {
            return EncodePng(rows, {8, false});
        },
        result);
}

void SavePictureBmp(const std::wstring& path, int width, int height, const tIES& ies, const TQuickDrawOptions& options,
                    TResultPair& result) {
    SaveRaster(path, width, height, ies, options, EncodeBmp, result);
}

void SavePictureEmf(const std::wstring& path, int width, int /*height*/, const tIES& ies,
                    const TQuickDrawOptions& options, TResultPair& result) {
    result = {};
    const int side = width + 1;
    TMetafileRecorder recorder(nullptr, side, side);
    if (!recorder || width <= 0) {
        result.ErrorCode = ErrorCodes::BitmapResources;
        return;
    }
    const TPictureScale scale{side, 326, 1};
    {
        const TRegion clip = RectRegion({0, 0, side, side});
        const TSelectClip clipped(recorder.Dc(), clip.Get());
        result.ErrorCode = DrawPictureBackground(recorder.Dc(), side, side, options.FontHeight, false, false, scale,
                                                 options.BackColor, options.GridColor, true);
        if (result.ErrorCode == 0) {
            result.ErrorCode =
                DrawDiagram(recorder.Dc(), side, side, ies, options, dmScreen, scale, IndexOfZeroHPlane(ies));
        }
    }
    const TEnhMetafile metafile = recorder.Finish();
    if (result.ErrorCode != 0) {
        return;
    }
    if (!metafile) {
        result.ErrorCode = ErrorCodes::BitmapResources;
        return;
    }
    WriteEncoded(path, EnhMetafileBytes(metafile.Get()), result);
}
