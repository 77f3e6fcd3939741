#include "toolkit/glyphs.h"

#include <commctrl.h>

TIconHandle LoadGlyphIcon(const wchar_t* resource) {
    const TBitmap bitmap(
        static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), resource, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!bitmap) {
        return {};
    }
    COLORREF key = 0;
    {
        const TMemoryDC memory(CreateCompatibleDC(nullptr));
        const TSelect selected(memory.Get(), bitmap.Get());
        key = GetPixel(memory.Get(), 0, 0);
    }
    const TImageListHandle list(ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 0));
    ImageList_AddMasked(list.Get(), bitmap.Get(), key);
    return TIconHandle(ImageList_GetIcon(list.Get(), 0, ILD_TRANSPARENT));
}
