#pragma once

#include <cstdint>
#include <cstdlib>

// What the PNG writer and reader share.
namespace PngFormat {

constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The neighbour (left, up or up-left) nearest to left + up - upLeft, ties going in that order. The distances are
// written out so that the compiler needs no branch.
inline std::uint8_t Paeth(int left, int up, int upLeft) {
    const int toLeft = std::abs(up - upLeft);
    const int toUp = std::abs(left - upLeft);
    const int toUpLeft = std::abs(left + up - 2 * upLeft);
    const int upOrUpLeft = toUp <= toUpLeft ? up : upLeft;
    return static_cast<std::uint8_t>(toLeft <= toUp && toLeft <= toUpLeft ? left : upOrUpLeft);
}

} // namespace PngFormat
