#pragma once

#include <windows.h>

#include "toolkit/gdi_handles.h"
#include "toolkit/pixel_rows.h"

#include <cstdint>
#include <memory>

// A 32-bit top-down DIB section selected into its own memory DC: GDI draws on the DC, and the pixels are then read
// or changed in place as rows of blue, green, red and a fourth byte, which GDI's drawing sets to 0 and a PNG with
// alpha takes as alpha.
class TDibSurface {
public:
    // Larger pictures are refused rather than half made; the largest the program draws is four times a saved picture.
    static constexpr int MaxSide = 32767;
    static constexpr std::uint64_t MaxBytes = std::uint64_t{1} << 30;

    // A surface without pixels when the size is out of range or the system refuses; Error() then tells why.
    static TDibSurface Create(int width, int height);

    TDibSurface();
    ~TDibSurface();
    TDibSurface(TDibSurface&& other) noexcept;
    TDibSurface& operator=(TDibSurface&& other) noexcept;

    explicit operator bool() const { return parts_ != nullptr; }
    // The system's error code of a failed creation, 0 for a surface that exists.
    std::uint32_t Error() const { return error_; }

    int Width() const;
    int Height() const;
    std::ptrdiff_t Stride() const { return static_cast<std::ptrdiff_t>(Width()) * 4; }
    HDC Dc() const;
    HBITMAP Bitmap() const;

    // These finish GDI's pending drawing first, since GDI may batch its calls.
    std::uint8_t* Bits();
    TPixelRows Pixels() const;

private:
    struct TParts;

    // On the heap, so that a move need not care for the order of deselecting and deleting.
    std::unique_ptr<TParts> parts_;
    std::uint32_t error_ = 0;
};
