/*
 * Binds a memory DC, its bitmap and the object that the bitmap displaced into one unit. The
 * displaced object stays null when either handle is missing, which tells the destructor that there
 * is no selection to undo. The derived constructor copies the source picture and reads its pixels
 * back once.
 */
#include "pictures/bitmap_holders.h"

#include <stdexcept>

TCompatibleBitmap::TCompatibleBitmap(HDC dc, int width, int height)
    : dc_(CreateCompatibleDC(dc)), bitmap_(CreateCompatibleBitmap(dc, width, height)), width_(width), height_(height) {
    if (dc_ && bitmap_) {
        previous_ = SelectObject(dc_.Get(), bitmap_.Get());
    }
}

TCompatibleBitmap::~TCompatibleBitmap() {
    // The bitmap must leave the DC before either is deleted.
    if (previous_ != nullptr) {
        SelectObject(dc_.Get(), previous_);
    }
}

HDC TCompatibleBitmap::GetDC() const {
    if (!dc_) {
        throw std::logic_error("canvas is null (CompatibleBitmap)");
    }
    return dc_.Get();
}

void TCompatibleBitmap::FillRect(const RECT& rect, HBRUSH brush) const {
    ::FillRect(dc_.Get(), &rect, brush);
}

TCompatibleBitmapSimple::TCompatibleBitmapSimple(HDC source, int width, int height)
    : TCompatibleBitmap(source, width, height) {
    if (!Bitmap()) {
        pixelsFailed_ = true;
        return;
    }
    BitBlt(GetDC(), 0, 0, width, height, source, 0, 0, SRCCOPY);
    // GDI may batch drawing, so the copy is completed before its pixels are read.
    GdiFlush();
    BITMAPINFO info{};
    // The negative height asks for the top row first; 32-bit rows need no padding.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // A bitmap is read while no DC holds it.
    SelectObject(GetDC(), Previous());
    pixelsFailed_ =
        GetDIBits(GetDC(), Bitmap(), 0, static_cast<UINT>(height), pixels_.data(), &info, DIB_RGB_COLORS) == 0;
    SelectObject(GetDC(), Bitmap());
}
