#include "pictures/compute/box_filter.h"

#include <vector>

void BoxFilterQuarter(const std::uint8_t* source, std::ptrdiff_t sourceStride, std::uint8_t* target,
                      std::ptrdiff_t targetStride, int width, int height) {
    // The four source rows of a target row are first summed byte by byte, a loop that the compiler widens, and then
    // each four summed pixels make one.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 16;
    std::vector<std::uint16_t> sums(rowBytes);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row0 = source + 4 * y * sourceStride;
        const std::uint8_t* row1 = row0 + sourceStride;
        const std::uint8_t* row2 = row1 + sourceStride;
        const std::uint8_t* row3 = row2 + sourceStride;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            sums[i] = static_cast<std::uint16_t>(row0[i] + row1[i] + row2[i] + row3[i]);
        }
        std::uint8_t* out = target + y * targetStride;
        const std::uint16_t* sum = sums.data();
        for (int x = 0; x < width; ++x, sum += 16, out += 4) {
            for (int channel = 0; channel < 3; ++channel) {
                const unsigned total = sum[channel] + sum[4 + channel] + sum[8 + channel] + sum[12 + channel];
                out[channel] = static_cast<std::uint8_t>(total >> 4);
            }
        }
    }
}
