#pragma once

#include <windows.h>

#include "toolkit/encoded_picture.h"
#include "toolkit/gdi_handles.h"

// The creator and then the picture, each ended by a zero, and one more zero after both.
constexpr wchar_t MetafileDescription[] = L"Candorix 3.6\0Photometric diagram\0";

// A recording that is never finished is still closed, and its metafile deleted.
inline void DiscardRecording(HDC dc) {
    DeleteEnhMetaFile(CloseEnhMetaFile(dc));
}

using TRecordingDC = THandle<HDC, DiscardRecording>;

// Records GDI drawing into an enhanced metafile of `width` x `height` pixels of the reference DC (the screen when
// null): draw on Dc(), then Finish().
class TMetafileRecorder {
public:
    TMetafileRecorder(HDC reference, int width, int height);

    // False when the system refused the recording, or after Finish.
    explicit operator bool() const { return static_cast<bool>(dc_); }
    HDC Dc() const { return dc_.Get(); }

    // Ends the recording; null when there was none or the system refused.
    TEnhMetafile Finish();

private:
    TRecordingDC dc_;
};

// The metafile as the bytes of an .emf file.
TEncodedPicture EnhMetafileBytes(HENHMETAFILE metafile);
