#pragma once

#include "toolkit/dib_surface.h"

#include <cstdint>

// A picture of the kinds of content that the program draws and saves: a white ground, a filled rectangle, a slanted
// line, a patch of gradients and an alpha that is opaque, half and fully transparent in places.
TDibSurface DrawTestPicture(int width = 64, int height = 48);

struct TBgra {
    std::uint8_t B, G, R, A;
    bool operator==(const TBgra&) const = default;
};

TBgra PixelAt(const TPixelRows& pixels, int x, int y);
