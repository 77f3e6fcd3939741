#pragma once

#include <cstddef>
#include <cstdint>

// Reduces a picture of 32-bit pixels by four in each direction: each pixel becomes the mean of its 4 x 4 source
// pixels, rounded down. The fourth byte of the target is left as it is.
void BoxFilterQuarter(const std::uint8_t* source, std::ptrdiff_t sourceStride, std::uint8_t* target,
                      std::ptrdiff_t targetStride, int width, int height);
