/*
 * Turns a photometric record into a picture file along two paths. Raster formats are drawn once
 * into a DIB surface, whose pixels then go to the encoder chosen by format; EMF records the
 * drawing calls themselves and writes the metafile's bytes. Both paths end in the same write step
 * and report through TResultPair, where ErrorCode tells of drawing or encoding and SystemCode of
 * the write. A drawing error stops either path before a file is written.
 */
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

namespace {

// The flags of a picture file: background, diagram and the file-export scale.
constexpr std::int32_t FileFlags = dfBackground | dfDiagram | 8 | dfExport;

// Success leaves ErrorCode untouched, so the caller must have cleared it before.
void WriteEncoded(const std::wstring& path, const TEncodedPicture& picture, TResultPair& result) {
    if (!picture) {
        result = {ErrorCodes::BitmapResources, 0};
        return;
    }
    result.SystemCode = WriteFileOverlapped(path, picture.Bytes.data(), picture.Bytes.size());
}

// Fixes the PNG options so that the function fits the one-argument encoder table.
TEncodedPicture EncodePng8(const TPixelRows& rows) {
    return EncodePng(rows, {8, false});
}

} // namespace

// A failure travels inside the returned value, so ErrorCode must be checked before the pixels are
// used.
TDrawnPicture DrawPictureFile(int width, int height, const tIES& ies, const TQuickDrawOptions& options) {
    TDrawnPicture drawn;
    drawn.Surface = TDibSurface::Create(width, height);
    if (!drawn.Surface) {
        drawn.ErrorCode = ErrorCodes::BitmapResources;
        return drawn;
    }
    bool turnedAway = false;
    drawn.ErrorCode = RenderPicture(drawn.Surface.Dc(), width, height, ies, FileFlags, options, false, &turnedAway);
    // A file is never written from a drawing that did not happen.
    if (turnedAway) {
        drawn.ErrorCode = ErrorCodes::DrawPhotometric;
    }
    return drawn;
}

void SaveDrawnPicture(const std::wstring& path, TRasterFormat format, const TDrawnPicture& drawn, TResultPair& result) {
    result = {drawn.ErrorCode, 0};
    if (result.ErrorCode != 0) {
        return;
    }
    using TEncoder = TEncodedPicture (*)(const TPixelRows&);
    // Indexed by the numeric value of the format without a range check, so the order must follow
    // the enumerators of TRasterFormat.
    constexpr TEncoder encoders[] = {EncodeBmp, EncodePng8, EncodeJpeg};
    WriteEncoded(path, encoders[static_cast<int>(format)](drawn.Surface.Pixels()), result);
}

void SavePictureJpeg(const std::wstring& path, int width, int height, const tIES& ies, const TQuickDrawOptions& options,
                     TResultPair& result) {
    SaveDrawnPicture(path, TRasterFormat::Jpeg, DrawPictureFile(width, height, ies, options), result);
}

void SavePicturePng(const std::wstring& path, int width, int height, const tIES& ies, const TQuickDrawOptions& options,
                    TResultPair& result) {
    SaveDrawnPicture(path, TRasterFormat::Png, DrawPictureFile(width, height, ies, options), result);
}

void SavePictureBmp(const std::wstring& path, int width, int height, const tIES& ies, const TQuickDrawOptions& options,
                    TResultPair& result) {
    SaveDrawnPicture(path, TRasterFormat::Bmp, DrawPictureFile(width, height, ies, options), result);
}

void SavePictureEmf(const std::wstring& path, int width, int /*height*/, const tIES& ies,
                    const TQuickDrawOptions& options, TResultPair& result) {
    result = {};
    // The picture is square and the height is ignored: a width of 400 gives a side of 401.
    const int side = width + 1;
    TMetafileRecorder recorder(nullptr, side, side);
    // The width is tested itself because a width of 0 would still give a side of 1.
    if (!recorder || width <= 0) {
        result.ErrorCode = ErrorCodes::BitmapResources;
        return;
    }
    const TPictureScale scale{side, 326, 1};
    {
        // The inner scope destroys the clip selection, then the region, before Finish ends the
        // recording.
        const TRegion clip = RectRegion({0, 0, side, side});
        const TSelectClip clipped(recorder.Dc(), clip.Get());
        result.ErrorCode = DrawPictureBackground(recorder.Dc(), side, side, options.FontHeight, false, false, scale,
                                                 options.BackColor, options.GridColor, true);
        if (result.ErrorCode == 0) {
            result.ErrorCode =
                DrawDiagram(recorder.Dc(), side, side, ies, options, dmScreen, scale, IndexOfZeroHPlane(ies));
        }
    }
    // Finish runs before the error check, so the recording is also ended after a failed drawing,
    // whose code takes precedence over a missing metafile.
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
