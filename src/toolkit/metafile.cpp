#include "toolkit/metafile.h"

#include <new>

TMetafileRecorder::TMetafileRecorder(HDC reference, int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    TWindowDC screen;
    if (reference == nullptr) {
        screen = ClientDC(nullptr);
        reference = screen.Get().Dc;
    }
    // The frame is in hundredths of a millimetre; the reference device tells how large its pixels are.
    const int millimetresAcross = GetDeviceCaps(reference, HORZSIZE);
    const int millimetresDown = GetDeviceCaps(reference, VERTSIZE);
    const int pixelsAcross = GetDeviceCaps(reference, HORZRES);
    const int pixelsDown = GetDeviceCaps(reference, VERTRES);
    if (millimetresAcross <= 0 || millimetresDown <= 0 || pixelsAcross <= 0 || pixelsDown <= 0) {
        return;
    }
    const RECT frame = {0, 0, MulDiv(width, millimetresAcross * 100, pixelsAcross),
                        MulDiv(height, millimetresDown * 100, pixelsDown)};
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
