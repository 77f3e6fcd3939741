#pragma once

#include <windows.h>

#include "toolkit/gdi_handles.h"

#include <cstdint>
#include <vector>

// A memory DC with a bitmap compatible with another DC selected into it: drawn on off screen, then copied.
class TCompatibleBitmap {
public:
    TCompatibleBitmap(HDC dc, int width, int height);
    ~TCompatibleBitmap();
    TCompatibleBitmap(const TCompatibleBitmap&) = delete;
    TCompatibleBitmap& operator=(const TCompatibleBitmap&) = delete;

    // Throws std::logic_error when the system gave no DC.
    HDC GetDC() const;
    HBITMAP Bitmap() const { return bitmap_.Get(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void FillRect(const RECT& rect, HBRUSH brush) const;

protected:
    // The object that the bitmap replaced in the DC: selecting it takes the bitmap out.
    HGDIOBJ Previous() const { return previous_; }

private:
    TMemoryDC dc_;
    TBitmap bitmap_;
    HGDIOBJ previous_ = nullptr;
    int width_, height_;
};

// A copy of a DC's picture, with its pixels kept for direct reading: rows of 32-bit pixels, top row first.
class TCompatibleBitmapSimple : public TCompatibleBitmap {
public:
    TCompatibleBitmapSimple(HDC source, int width, int height);

    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    bool PixelsFailed() const { return pixelsFailed_; }
    int BytesPerRow() const { return Width() * 4; }

private:
    std::vector<std::uint8_t> pixels_;
    bool pixelsFailed_ = false;
};
