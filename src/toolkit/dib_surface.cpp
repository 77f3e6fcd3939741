#include "toolkit/dib_surface.h"

#include <new>
#include <utility>

// Members are destroyed from the last: the bitmap is put out of the DC before either is deleted.
struct TDibSurface::TParts {
    TMemoryDC Dc;
    TBitmap Bitmap;
    TSelect Selected;
    int Width;
    int Height;
    std::uint8_t* Bits;

    TParts(TMemoryDC dc, TBitmap bitmap, int width, int height, void* bits)
        : Dc(std::move(dc)), Bitmap(std::move(bitmap)), Selected(Dc.Get(), Bitmap), Width(width), Height(height),
          Bits(static_cast<std::uint8_t*>(bits)) {}
};

TDibSurface::TDibSurface() = default;
TDibSurface::~TDibSurface() = default;

TDibSurface::TDibSurface(TDibSurface&& other) noexcept
    : parts_(std::move(other.parts_)), error_(std::exchange(other.error_, 0)) {}

TDibSurface& TDibSurface::operator=(TDibSurface&& other) noexcept {
    parts_ = std::move(other.parts_);
    error_ = std::exchange(other.error_, 0);
    return *this;
}

TDibSurface TDibSurface::Create(int width, int height) {
    TDibSurface surface;
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4;
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide || bytes > MaxBytes) {
        surface.error_ = ERROR_INVALID_PARAMETER;
        return surface;
    }

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // negative: the first row is the top one
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    TMemoryDC dc(CreateCompatibleDC(nullptr));
    void* bits = nullptr;
    TBitmap bitmap;
    if (dc) {
        bitmap.Reset(CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    }
    if (!bitmap || bits == nullptr) {
        // The system does not always say why; memory is the likely reason.
        const DWORD code = GetLastError();
        surface.error_ = code != 0 ? code : ERROR_NOT_ENOUGH_MEMORY;
        return surface;
    }
    try {
        surface.parts_ = std::make_unique<TParts>(std::move(dc), std::move(bitmap), width, height, bits);
    } catch (const std::bad_alloc&) {
        surface.error_ = ERROR_NOT_ENOUGH_MEMORY;
    }
    return surface;
}

int TDibSurface::Width() const {
    return parts_ ? parts_->Width : 0;
}

int TDibSurface::Height() const {
    return parts_ ? parts_->Height : 0;
}

HDC TDibSurface::Dc() const {
    return parts_ ? parts_->Dc.Get() : nullptr;
}

HBITMAP TDibSurface::Bitmap() const {
    return parts_ ? parts_->Bitmap.Get() : nullptr;
}

std::uint8_t* TDibSurface::Bits() {
    if (!parts_) {
        return nullptr;
    }
    GdiFlush();
    return parts_->Bits;
}

TPixelRows TDibSurface::Pixels() const {
    if (!parts_) {
        return {};
    }
    GdiFlush();
    return {parts_->Bits, parts_->Width, parts_->Height, Stride(), 4};
}
