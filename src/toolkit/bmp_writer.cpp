/*
 * Encodes pixel rows as an uncompressed 24-bit BMP in memory. EncodeBmp checks the rows, works out
 * all sizes in 64 bits, allocates the whole file at once, then fills it front to back through one
 * moving pointer; failures come back as a result with a text.
 */
#include "toolkit/bmp_writer.h"

#include <new>

namespace {

constexpr std::uint32_t FileHeaderSize = 14;
constexpr std::uint32_t InfoHeaderSize = 40;

// Writes the lowest byte first and moves the caller's pointer on: 54 in four bytes becomes 36 00
// 00 00 in hexadecimal.
void PutLittle(std::uint8_t*& at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        *at++ = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

} // namespace

TEncodedPicture EncodeBmp(const TPixelRows& pixels) {
    if (std::wstring problem = CheckPixelRows(pixels); !problem.empty()) {
        return EncodingFailed(std::move(problem));
    }
    // Rounds up to a multiple of four: width 5 gives 15 bytes, and (15 + 3) / 4 * 4 is 16.
    const std::uint64_t rowSize = (static_cast<std::uint64_t>(pixels.Width) * 3 + 3) / 4 * 4;
    const std::uint64_t imageSize = rowSize * static_cast<std::uint64_t>(pixels.Height);
    const std::uint64_t fileSize = FileHeaderSize + InfoHeaderSize + imageSize;
    // Below this limit the casts to 32 bits further down lose nothing.
    if (fileSize > 0x7FFFFFFF) {
        return EncodingFailed(L"The picture is too large for BMP");
    }

    TEncodedPicture result;
    try {
        result.Bytes.resize(static_cast<std::size_t>(fileSize)); // zeros, which are also the padding
    } catch (const std::bad_alloc&) {
        return EncodingFailed(L"Not enough memory for the BMP picture");
    }
    std::uint8_t* at = result.Bytes.data();
    *at++ = 'B';
    *at++ = 'M';
    PutLittle(at, static_cast<std::uint32_t>(fileSize), 4);
    PutLittle(at, 0, 4); // reserved
    PutLittle(at, FileHeaderSize + InfoHeaderSize, 4);

    PutLittle(at, InfoHeaderSize, 4);
    PutLittle(at, static_cast<std::uint32_t>(pixels.Width), 4);
    PutLittle(at, static_cast<std::uint32_t>(pixels.Height), 4); // positive: bottom-up
    PutLittle(at, 1, 2);                                         // planes
    PutLittle(at, 24, 2);                                        // bits per pixel
    PutLittle(at, 0, 4);                                         // BI_RGB: no compression
    PutLittle(at, static_cast<std::uint32_t>(imageSize), 4);
    PutLittle(at, 0, 4); // pixels per metre across and down: unknown, so readers take their own
    PutLittle(at, 0, 4);
    PutLittle(at, 0, 4); // no palette
    PutLittle(at, 0, 4);

    for (int y = pixels.Height - 1; y >= 0; --y) {
        const std::uint8_t* source = pixels.Row(y);
        // A separate pointer writes the pixels, so that stepping by rowSize skips the padding and
        // leaves it zero.
        std::uint8_t* target = at;
        for (int x = 0; x < pixels.Width; ++x, source += pixels.BytesPerPixel) {
            *target++ = source[0];
            *target++ = source[1];
            *target++ = source[2];
        }
        at += rowSize;
    }
    return result;
}
