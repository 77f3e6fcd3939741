#include "pictures/compute/box_filter.h"

void BoxFilterQuarter(const std::uint8_t* source, std::ptrdiff_t sourceStride, std::uint8_t* target,
                      std::ptrdiff_t targetStride, int width, int height) {
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* rows = source + 4 * y * sourceStride;
        std::uint8_t* out = target + y * targetStride;
        for (int x = 0; x < width; ++x) {
            unsigned blue = 0, green = 0, red = 0;
            for (int dy = 0; dy < 4; ++dy) {
                const std::uint8_t* pixel = rows + dy * sourceStride + 16 * x;
                for (int dx = 0; dx < 16; dx += 4) {
                    blue += pixel[dx];
                    green += pixel[dx + 1];
                    red += pixel[dx + 2];
                }
            }
            out[4 * x] = static_cast<std::uint8_t>(blue >> 4);
            out[4 * x + 1] = static_cast<std::uint8_t>(green >> 4);
            out[4 * x + 2] = static_cast<std::uint8_t>(red >> 4);
        }
    }
}
