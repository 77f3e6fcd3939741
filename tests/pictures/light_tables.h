/*
 * Keeps a test picture as tightly packed rows and lends it to a renderer through a buffer that
 * points into its own bytes.
 */
#pragma once

#include "core/photometry.h"
#include "pictures/compute/light_render_math.h"
#include "support/light_grid.h"

#include <cstdint>
#include <vector>

// A picture in memory, four bytes a pixel.
struct TTestPixels {
    int Width;
    int Height;
    std::vector<std::uint8_t> Bytes;

    // The 0x5A fill lets pixels that a renderer skipped stand out from black.
    TTestPixels(int width, int height)
        : Width(width), Height(height), Bytes(static_cast<std::size_t>(width) * height * 4, 0x5A) {}
    TPixelBuffer Buffer() { return {Bytes.data(), Width, Height, static_cast<std::ptrdiff_t>(Width) * 4}; }
    const std::uint8_t* At(int x, int y) const { return Bytes.data() + (static_cast<std::size_t>(y) * Width + x) * 4; }
    int Red(int x, int y) const { return At(x, y)[2]; }
};
