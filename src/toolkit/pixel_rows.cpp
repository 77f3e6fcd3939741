/*
 * Tests a view's size, pixel format and stride in turn and returns the first problem found.
 */
#include "toolkit/pixel_rows.h"

#include <cstdlib>

std::wstring CheckPixelRows(const TPixelRows& pixels) {
    if (pixels.Width <= 0 || pixels.Height <= 0) {
        return L"The picture is empty";
    }
    if (pixels.BytesPerPixel != 3 && pixels.BytesPerPixel != 4) {
        return L"Pixels must have 3 or 4 bytes";
    }
    // The stride's sign is dropped: -32 counts as 32, enough for ten 3-byte pixels.
    if (pixels.Data == nullptr ||
        static_cast<std::uint64_t>(std::llabs(pixels.Stride)) <
            static_cast<std::uint64_t>(pixels.Width) * static_cast<std::uint64_t>(pixels.BytesPerPixel)) {
        return L"The pixel rows are missing or overlap";
    }
    return {};
}
