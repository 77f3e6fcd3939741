#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A read-only view of 8-bit pixel rows in the order blue, green, red and, with four bytes per pixel, alpha. The
// encoders take this, so they know nothing of where the pixels live.
struct TPixelRows {
    const std::uint8_t* Data = nullptr; // the top row
    int Width = 0;
    int Height = 0;
    std::ptrdiff_t Stride = 0; // bytes from a row to the one below it; negative for bottom-up storage
    int BytesPerPixel = 4;     // 3 or 4

    const std::uint8_t* Row(int y) const { return Data + static_cast<std::ptrdiff_t>(y) * Stride; }
};

// Why the view cannot be encoded, or empty text when it can.
std::wstring CheckPixelRows(const TPixelRows& pixels);
