#include "toolkit/metafile.h"

#include <new>

namespace {

// How large a device's pixels are: millimetres and pixels across and down.
struct TDeviceSize {
    int MillimetresAcross = 0, MillimetresDown = 0, PixelsAcross = 0, PixelsDown = 0;

    explicit TDeviceSize(HDC dc)
        : MillimetresAcross(GetDeviceCaps(dc, HORZSIZE)), MillimetresDown(GetDeviceCaps(dc, VERTSIZE)),
          PixelsAcross(GetDeviceCaps(dc, HORZRES)), PixelsDown(GetDeviceCaps(dc, VERTRES)) {}

    bool Known() const { return MillimetresAcross > 0 && MillimetresDown > 0 && PixelsAcross > 0 && PixelsDown > 0; }
};

// The screen's, asked for once: a batch records one metafile for each picture.
const TDeviceSize& ScreenSize() {
    static const TDeviceSize screen = [] {
        const TWindowDC dc = ClientDC(nullptr);
        return TDeviceSize(dc.Get().Dc);
    }();
    return screen;
}

} // namespace

TMetafileRecorder::TMetafileRecorder(HDC reference, int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    // The frame is in hundredths of a millimetre; the reference device tells how large its pixels are. Without one
    // the system records for the screen.
    const TDeviceSize device = reference != nullptr ? TDeviceSize(reference) : ScreenSize();
    if (!device.Known()) {
        return;
    }
    const RECT frame = {0, 0, MulDiv(width, device.MillimetresAcross * 100, device.PixelsAcross),
                        MulDiv(height, device.MillimetresDown * 100, device.PixelsDown)};
    dc_.Reset(CreateEnhMetaFileW(reference, nullptr, &frame, MetafileDescription));
}

TEnhMetafile TMetafileRecorder::Finish() {
    if (!dc_) {
        return {};
    }
    return TEnhMetafile(CloseEnhMetaFile(dc_.Release()));
}

TEncodedPicture EnhMetafileBytes(HENHMETAFILE metafile) {
    const UINT size = metafile != nullptr ? GetEnhMetaFileBits(metafile, 0, nullptr) : 0;
    if (size == 0) {
        return EncodingFailed(L"The metafile has no content");
    }
    TEncodedPicture result;
    try {
        result.Bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return EncodingFailed(L"Not enough memory for the metafile");
    }
    if (GetEnhMetaFileBits(metafile, size, result.Bytes.data()) != size) {
        return EncodingFailed(L"The metafile could not be read");
    }
    return result;
}
