#pragma once

#include <cstdint>
#include <span>
#include <vector>

// A packed DIB is what a BITMAP resource holds: a BMP file without its 14-byte file header, so the information
// header, the colour masks or table, and the pixels.

// The BMP file of a packed DIB; empty when its header does not hold together.
std::vector<std::uint8_t> BmpFileFromPackedDib(std::span<const std::uint8_t> dib);

// Replaces every colour by its inverse: the colour table of a palette bitmap (also a compressed one), the pixels of
// an uncompressed one of 16, 24 or 32 bits, whose fourth byte or unused bits stay. False, with the bitmap unchanged,
// for a layout that it does not know.
bool InvertBitmapColors(std::vector<std::uint8_t>& dib);
