/*
 * Turns the bytes of a PNG file into top-down blue, green, red, alpha rows. Decode walks the
 * chunks, checks each CRC, lets CheckHeader settle the size and gathers the compressed data. Only
 * then does it inflate everything into one buffer, undo the row filters in place from the top
 * down, and reorder the samples. Errors travel as text in the result, and running out of memory is
 * turned into such a text at the outer call.
 */
#include "toolkit/png_reader.h"

#include "core/scope_guard.h"
#include "toolkit/png_format.h"

#include <zlib.h>

#include <cstring>
#include <new>

namespace {

std::uint32_t Big32(const std::uint8_t* at) {
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

// Pixels stays empty here, which is what makes the result test false.
TDecodedPng Failed(std::wstring error) {
    TDecodedPng result;
    result.Error = std::move(error);
    return result;
}

// Undoes one row's filter in place. `prior` is the row above, already undone, or zeros for the first row.
bool Unfilter(int type, std::uint8_t* row, const std::uint8_t* prior, std::size_t length, std::size_t bpp) {
    // Sums wrap modulo 256, as the filters require. Bytes are restored from left to right because
    // row[i - bpp] must already be undone: with 3 bytes per pixel, type 1 turns 10, 20, 30, 5,
    // 250, 0 into 10, 20, 30, 15, 14, 30.
    switch (type) {
    case 0:
        return true;
    case 1:
        for (std::size_t i = bpp; i < length; ++i) {
            row[i] = static_cast<std::uint8_t>(row[i] + row[i - bpp]);
        }
        return true;
    case 2:
        for (std::size_t i = 0; i < length; ++i) {
            row[i] = static_cast<std::uint8_t>(row[i] + prior[i]);
        }
        return true;
    case 3:
        for (std::size_t i = 0; i < length; ++i) {
            const int left = i >= bpp ? row[i - bpp] : 0;
            // The sum is taken as int, so its carry survives the halving: 200 and 101 give 150.
            row[i] = static_cast<std::uint8_t>(row[i] + ((left + prior[i]) >> 1));
        }
        return true;
    case 4:
        for (std::size_t i = 0; i < length; ++i) {
            const int left = i >= bpp ? row[i - bpp] : 0;
            const int upLeft = i >= bpp ? prior[i - bpp] : 0;
            row[i] = static_cast<std::uint8_t>(row[i] + PngFormat::Paeth(left, prior[i], upLeft));
        }
        return true;
    default:
        return false;
    }
}

struct THeader {
    int Width = 0;
    int Height = 0;
    bool Alpha = false;
};

// Why the header's picture cannot be read here, or empty text.
std::wstring CheckHeader(const std::uint8_t* data, std::uint32_t length, THeader& header) {
    if (length != 13) {
        return L"The PNG header has the wrong length";
    }
    const std::uint32_t width = Big32(data);
    const std::uint32_t height = Big32(data + 4);
    const std::uint8_t depth = data[8], colorType = data[9];
    // Zero is refused so that a decoded picture has pixels. The area limit is inclusive: 16384 x
    // 1024 is exactly 1 << 24 and passes, one more row does not. These limits also keep the
    // inflated size within zlib's 32-bit counters.
    if (width == 0 || height == 0 || width > PngMaxSide || height > PngMaxSide ||
        std::uint64_t{width} * height > PngMaxPixels) {
        return L"The PNG picture's size is out of range";
    }
    if (depth != 8 || (colorType != 2 && colorType != 6)) {
        return L"Only 8-bit RGB and RGBA PNG pictures are read";
    }
    if (data[10] != 0 || data[11] != 0) {
        return L"The PNG picture uses an unknown compression or filter method";
    }
    if (data[12] != 0) {
        return L"Interlaced PNG pictures are not read";
    }
    // Written only after every check has passed, so the casts to int cannot overflow.
    header = {static_cast<int>(width), static_cast<int>(height), colorType == 6};
    return {};
}

// The whole zlib stream must fill the rows exactly.
bool Inflate(const std::vector<std::uint8_t>& compressed, std::vector<std::uint8_t>& raw) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return false;
    }
    // Set up only once inflateInit has succeeded; from here every return releases zlib's state.
    const TScopeExit endStream([&stream] { inflateEnd(&stream); });
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = raw.data();
    stream.avail_out = static_cast<uInt>(raw.size());
    // One call is enough because all input and the whole output buffer are at hand. A stream with
    // too much data cannot reach Z_STREAM_END, and one with too little leaves avail_out above
    // zero.
    return inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.avail_out == 0;
}

TDecodedPng Decode(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < sizeof(PngFormat::Signature) ||
        std::memcmp(bytes.data(), PngFormat::Signature, sizeof(PngFormat::Signature)) != 0) {
        return Failed(L"Not a PNG file");
    }
    THeader header;
    bool haveHeader = false;
    std::vector<std::uint8_t> compressed;
    std::size_t position = sizeof(PngFormat::Signature);
    // Each pass handles one chunk. Optional chunks, whose type starts with a lowercase letter,
    // match no branch below once the header is read and are skipped after their CRC check.
    for (;;) {
        // Length, type and CRC take 4 bytes each, so even an empty chunk needs 12. `position`
        // never passes the end, so the subtraction cannot wrap.
        if (bytes.size() - position < 12) {
            return Failed(L"The PNG file is cut short");
        }
        const std::uint8_t* chunk = bytes.data() + position;
        const std::uint32_t length = Big32(chunk);
        if (length > 0x7FFFFFFF) {
            return Failed(L"The PNG file is damaged");
        }
        // Compares with what is left instead of adding to `position`, so a huge length cannot
        // overflow the test. It must come before the CRC is read at data + length.
        if (length > bytes.size() - position - 12) {
            return Failed(L"The PNG file is cut short");
        }
        const std::uint8_t* type = chunk + 4;
        const std::uint8_t* data = chunk + 8;
        // The CRC covers the type and the data, which lie next to each other, but not the length.
        if (crc32(0, type, length + 4) != Big32(data + length)) {
            return Failed(L"The PNG file is damaged");
        }
        position += std::size_t{length} + 12;

        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (haveHeader) {
                return Failed(L"The PNG file has two headers");
            }
            if (std::wstring problem = CheckHeader(data, length, header); !problem.empty()) {
                return Failed(std::move(problem));
            }
            haveHeader = true;
        } else if (!haveHeader) {
            return Failed(L"The PNG file does not start with its header");
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // The data may be split over several chunks at any byte; joined in file order they
            // form one zlib stream.
            compressed.insert(compressed.end(), data, data + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        } else if ((type[0] & 0x20) == 0 && std::memcmp(type, "PLTE", 4) != 0) {
            // An unknown critical chunk changes how the rest must be read; a palette only suggests colours here.
            return Failed(L"The PNG file needs a feature that is not read");
        }
    }
    if (compressed.empty()) {
        return Failed(L"The PNG file has no picture data");
    }

    const std::size_t bpp = header.Alpha ? 4 : 3;
    const std::size_t length = static_cast<std::size_t>(header.Width) * bpp;
    const std::size_t height = static_cast<std::size_t>(header.Height);
    // Each row is preceded by its filter type: a 2 x 2 RGB picture needs 2 * (6 + 1) = 14 bytes.
    std::vector<std::uint8_t> raw(height * (length + 1));
    if (!Inflate(compressed, raw)) {
        return Failed(L"The PNG picture data is damaged or of the wrong size");
    }

    TDecodedPng result;
    result.Width = header.Width;
    result.Height = header.Height;
    result.HasAlpha = header.Alpha;
    result.Pixels.resize(height * static_cast<std::size_t>(header.Width) * 4);
    // Stands in for the row above the first one, and has to live as long as `prior` may point to
    // it.
    const std::vector<std::uint8_t> zeros(length);
    const std::uint8_t* prior = zeros.data();
    std::uint8_t* target = result.Pixels.data();
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* line = raw.data() + y * (length + 1);
        std::uint8_t* row = line + 1;
        if (!Unfilter(line[0], row, prior, length, bpp)) {
            return Failed(L"The PNG picture data is damaged");
        }
        // Swaps red and blue while widening to 4 bytes; alpha is copied without scaling the
        // colours by it.
        for (std::size_t x = 0; x < length; x += bpp, target += 4) {
            target[0] = row[x + 2];
            target[1] = row[x + 1];
            target[2] = row[x];
            target[3] = header.Alpha ? row[x + 3] : 255;
        }
        // Points into `raw`, where the row is now unfiltered, as the next row's filter expects.
        prior = row;
    }
    return result;
}

} // namespace

TDecodedPng DecodePng(std::span<const std::uint8_t> bytes) {
    try {
        return Decode(bytes);
    } catch (const std::bad_alloc&) {
        return Failed(L"Not enough memory for the PNG picture");
    }
}
