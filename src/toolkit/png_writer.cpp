#include "toolkit/png_writer.h"

#include "core/scope_guard.h"
#include "toolkit/png_format.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <new>

namespace {

// Level 6 is zlib's own balance; the diagrams are flat colour and lines, which deflate fast at any level.
constexpr int CompressionLevel = 6;

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                                   static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    out.insert(out.end(), bytes, bytes + 4);
}

void PatchBig32(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 24);
    at[1] = static_cast<std::uint8_t>(value >> 16);
    at[2] = static_cast<std::uint8_t>(value >> 8);
    at[3] = static_cast<std::uint8_t>(value);
}

// A chunk is its length, its type, its data and the CRC of type and data; `start` is where its length goes.
std::size_t BeginChunk(std::vector<std::uint8_t>& out, const char (&type)[5]) {
    const std::size_t start = out.size();
    PutBig32(out, 0);
    out.insert(out.end(), type, type + 4);
    return start;
}

void EndChunk(std::vector<std::uint8_t>& out, std::size_t start) {
    const std::size_t length = out.size() - start - 8;
    PatchBig32(out.data() + start, static_cast<std::uint32_t>(length));
    const uLong crc = crc32(0, out.data() + start + 4, static_cast<uInt>(length + 4));
    PutBig32(out, static_cast<std::uint32_t>(crc));
}

// One row of blue, green, red (and alpha) bytes as PNG samples: red, green, blue (and alpha), each one or two
// bytes, most significant first. A 16-bit sample v * 257 is the byte v twice.
template <bool Wide, bool Alpha>
void ConvertRow(const std::uint8_t* source, int width, int sourceBytes, std::uint8_t* target) {
    for (int x = 0; x < width; ++x, source += sourceBytes) {
        const std::uint8_t samples[4] = {source[2], source[1], source[0], Alpha ? source[3] : std::uint8_t{0}};
        for (int channel = 0; channel < (Alpha ? 4 : 3); ++channel) {
            *target++ = samples[channel];
            if constexpr (Wide) {
                *target++ = samples[channel];
            }
        }
    }
}

using TConvertRow = void (*)(const std::uint8_t*, int, int, std::uint8_t*);

TConvertRow RowConverter(const TPngFormat& format) {
    if (format.BitDepth == 16) {
        return format.Alpha ? ConvertRow<true, true> : ConvertRow<true, false>;
    }
    return format.Alpha ? ConvertRow<false, true> : ConvertRow<false, false>;
}

// A filtered byte's part in its row's cost: its magnitude, read as signed.
inline std::uint32_t Magnitude(std::uint8_t value) {
    return value < 128 ? value : 256u - value;
}

// Each row gets the filter whose output has the least sum of magnitudes: the usual guess at what deflates best.
// `candidates` holds five rows of 1 + length bytes, each starting with its filter type. Every filter has a loop of
// its own, which the compiler keeps tight; rows are short enough for 32-bit sums (see Encode).
const std::uint8_t* FilterRow(const std::uint8_t* row, const std::uint8_t* prior, std::size_t length, std::size_t bpp,
                              std::vector<std::uint8_t>& candidates) {
    const std::size_t size = length + 1;
    std::uint8_t* out[5];
    for (int type = 0; type < 5; ++type) {
        out[type] = candidates.data() + type * size;
        *out[type]++ = static_cast<std::uint8_t>(type);
    }
    std::uint32_t cost[5] = {};
    const auto put = [&](int type, std::size_t i, int value) {
        const auto filtered = static_cast<std::uint8_t>(value);
        out[type][i] = filtered;
        cost[type] += Magnitude(filtered);
    };
    for (std::size_t i = 0; i < length; ++i) {
        put(2, i, row[i] - prior[i]);
    }
    if (cost[2] == 0) {
        return out[2] - 1; // the same as the row above: nothing does better
    }
    for (std::size_t i = 0; i < length; ++i) {
        put(0, i, row[i]);
    }
    for (std::size_t i = 0; i < bpp; ++i) {
        put(1, i, row[i]);
        put(3, i, row[i] - (prior[i] >> 1));
        put(4, i, row[i] - prior[i]); // with no left neighbour Paeth predicts up
    }
    for (std::size_t i = bpp; i < length; ++i) {
        put(1, i, row[i] - row[i - bpp]);
    }
    for (std::size_t i = bpp; i < length; ++i) {
        put(3, i, row[i] - ((row[i - bpp] + prior[i]) >> 1));
    }
    for (std::size_t i = bpp; i < length; ++i) {
        put(4, i, row[i] - PngFormat::Paeth(row[i - bpp], prior[i], prior[i - bpp]));
    }
    const int best = static_cast<int>(std::min_element(cost, cost + 5) - cost);
    return out[best] - 1;
}

// Deflates `length` more bytes onto the end of `out`; the last call also ends the stream. False when zlib refuses.
bool Deflate(z_stream& stream, const std::uint8_t* data, std::size_t length, bool last,
             std::vector<std::uint8_t>& out) {
    std::uint8_t buffer[16384];
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(length);
    int result = Z_OK;
    do {
        stream.next_out = buffer;
        stream.avail_out = sizeof(buffer);
        result = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
        if (result == Z_STREAM_ERROR) {
            return false;
        }
        out.insert(out.end(), buffer, stream.next_out);
    } while (stream.avail_out == 0);
    return !last || result == Z_STREAM_END;
}

TEncodedPicture Encode(const TPixelRows& pixels, const TPngFormat& format) {
    const int channels = format.Alpha ? 4 : 3;
    const std::size_t bpp = static_cast<std::size_t>(channels * format.BitDepth / 8);
    const std::uint64_t length = static_cast<std::uint64_t>(pixels.Width) * bpp;
    if (length > 0xFFFFFF) { // keeps a row's filter cost within 32 bits
        return EncodingFailed(L"The picture is too wide for PNG");
    }

    std::vector<std::uint8_t> out(std::begin(PngFormat::Signature), std::end(PngFormat::Signature));
    const std::size_t header = BeginChunk(out, "IHDR");
    PutBig32(out, static_cast<std::uint32_t>(pixels.Width));
    PutBig32(out, static_cast<std::uint32_t>(pixels.Height));
    const std::uint8_t rest[5] = {static_cast<std::uint8_t>(format.BitDepth),
                                  static_cast<std::uint8_t>(format.Alpha ? 6 : 2), 0, 0, 0};
    out.insert(out.end(), rest, rest + 5);
    EndChunk(out, header);

    z_stream stream{};
    if (deflateInit(&stream, CompressionLevel) != Z_OK) {
        return EncodingFailed(L"The PNG compressor did not start");
    }
    const TScopeExit endStream([&stream] { deflateEnd(&stream); });

    const std::size_t data = BeginChunk(out, "IDAT");
    std::vector<std::uint8_t> rows(2 * static_cast<std::size_t>(length)); // this row and the one above
    std::vector<std::uint8_t> candidates(5 * (static_cast<std::size_t>(length) + 1));
    const TConvertRow convert = RowConverter(format);
    std::uint8_t* row = rows.data();
    std::uint8_t* prior = rows.data() + length;
    for (int y = 0; y < pixels.Height; ++y) {
        convert(pixels.Row(y), pixels.Width, pixels.BytesPerPixel, row);
        const std::uint8_t* filtered = FilterRow(row, prior, static_cast<std::size_t>(length), bpp, candidates);
        if (!Deflate(stream, filtered, static_cast<std::size_t>(length) + 1, y == pixels.Height - 1, out)) {
            return EncodingFailed(L"The PNG compressor failed");
        }
        std::swap(row, prior);
    }
    if (out.size() - data - 8 > 0x7FFFFFFF) {
        return EncodingFailed(L"The picture is too large for PNG");
    }
    EndChunk(out, data);
    EndChunk(out, BeginChunk(out, "IEND"));
    return {std::move(out), {}};
}

} // namespace

TEncodedPicture EncodePng(const TPixelRows& pixels, const TPngFormat& format) {
    if (std::wstring problem = CheckPixelRows(pixels); !problem.empty()) {
        return EncodingFailed(std::move(problem));
    }
    if (format.BitDepth != 8 && format.BitDepth != 16) {
        return EncodingFailed(L"PNG pictures have 8 or 16 bits per channel");
    }
    if (format.Alpha && pixels.BytesPerPixel != 4) {
        return EncodingFailed(L"Alpha needs pixels of 4 bytes");
    }
    try {
        return Encode(pixels, format);
    } catch (const std::bad_alloc&) {
        return EncodingFailed(L"Not enough memory for the PNG picture");
    }
}
