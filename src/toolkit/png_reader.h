#pragma once

#include "toolkit/pixel_rows.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The program's own artwork: 8-bit RGB or RGBA, not interlaced. Anything else is refused with a reason.
struct TDecodedPng {
    int Width = 0;
    int Height = 0;
    bool HasAlpha = false;
    std::vector<std::uint8_t> Pixels; // top-down rows of blue, green, red, alpha (255 where the file has none)
    std::wstring Error;

    explicit operator bool() const { return !Pixels.empty(); }
    TPixelRows Rows() const { return {Pixels.data(), Width, Height, static_cast<std::ptrdiff_t>(Width) * 4, 4}; }
};

// Artwork is far smaller; these keep a damaged header from asking for gigabytes.
constexpr int PngMaxSide = 16384;
constexpr std::uint64_t PngMaxPixels = std::uint64_t{1} << 24;

TDecodedPng DecodePng(std::span<const std::uint8_t> bytes);
