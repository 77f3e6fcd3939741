#include "batch/packed_dib.h"

#include <cstdlib>
#include <optional>

namespace {

constexpr std::uint32_t CoreHeaderSize = 12; // 16-bit sizes and colours of three bytes
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::size_t FileHeaderSize = 14;

constexpr std::uint32_t Uncompressed = 0;
constexpr std::uint32_t Rle8 = 1;
constexpr std::uint32_t Rle4 = 2;
constexpr std::uint32_t BitFields = 3;
constexpr std::uint32_t AlphaBitFields = 6;

std::uint32_t ReadLittle(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = count; i-- > 0;) {
        value = value << 8 | bytes[offset + i];
    }
    return value;
}

struct TDibLayout {
    std::int64_t Width = 0;
    std::int64_t Height = 0; // rows, whichever way they run
    std::uint32_t BitCount = 0;
    std::uint32_t Compression = Uncompressed;
    std::size_t ColorTable = 0; // offset of the first entry
    std::size_t ColorCount = 0;
    std::size_t EntrySize = 4;
    std::size_t Pixels = 0; // offset of the first pixel row
};

std::optional<TDibLayout> ReadLayout(std::span<const std::uint8_t> dib) {
    if (dib.size() < 4) {
        return {};
    }
    const std::uint32_t headerSize = ReadLittle(dib, 0, 4);
    if ((headerSize != CoreHeaderSize && headerSize < InfoHeaderSize) || headerSize > dib.size()) {
        return {};
    }
    TDibLayout layout;
    std::size_t masks = 0;
    std::uint64_t used = 0;
    if (headerSize == CoreHeaderSize) {
        layout.Width = ReadLittle(dib, 4, 2);
        layout.Height = ReadLittle(dib, 6, 2);
        layout.BitCount = ReadLittle(dib, 10, 2);
        layout.EntrySize = 3;
    } else {
        layout.Width = static_cast<std::int32_t>(ReadLittle(dib, 4, 4));
        // A negative height stores the rows from the top down.
        layout.Height = std::llabs(static_cast<std::int32_t>(ReadLittle(dib, 8, 4)));
        layout.BitCount = ReadLittle(dib, 14, 2);
        layout.Compression = ReadLittle(dib, 16, 4);
        used = ReadLittle(dib, 32, 4);
        // The plain information header has its colour masks after it; the later headers hold them.
        if (headerSize == InfoHeaderSize) {
            masks = layout.Compression == BitFields ? 12 : layout.Compression == AlphaBitFields ? 16 : 0;
        }
    }
    if (layout.Width <= 0 || layout.Height <= 0 || layout.BitCount == 0 || layout.BitCount > 32) {
        return {};
    }
    if (used == 0 && layout.BitCount <= 8) {
        used = std::uint64_t{1} << layout.BitCount;
    }
    layout.ColorTable = headerSize + masks;
    const std::uint64_t pixels = layout.ColorTable + used * layout.EntrySize;
    if (pixels > dib.size()) {
        return {};
    }
    layout.ColorCount = static_cast<std::size_t>(used);
    layout.Pixels = static_cast<std::size_t>(pixels);
    return layout;
}

// The bits of a pixel that carry its colour; 0 for a layout without such a mask.
std::uint32_t ColorBits(const TDibLayout& layout, std::span<const std::uint8_t> dib) {
    if (layout.Compression == Uncompressed) {
        switch (layout.BitCount) {
        case 16:
            return 0x7FFF;
        case 24:
        case 32:
            return 0xFFFFFF;
        default:
            return 0;
        }
    }
    const bool masked = layout.Compression == BitFields || layout.Compression == AlphaBitFields;
    if (!masked || (layout.BitCount != 16 && layout.BitCount != 32) || dib.size() < InfoHeaderSize + 12) {
        return 0;
    }
    return ReadLittle(dib, 40, 4) | ReadLittle(dib, 44, 4) | ReadLittle(dib, 48, 4);
}

} // namespace

std::vector<std::uint8_t> BmpFileFromPackedDib(std::span<const std::uint8_t> dib) {
    const std::optional<TDibLayout> layout = ReadLayout(dib);
    if (!layout) {
        return {};
    }
    std::vector<std::uint8_t> file(FileHeaderSize);
    const auto put = [&file](std::size_t offset, std::uint64_t value) {
        for (std::size_t i = 0; i < 4; ++i) {
            file[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, FileHeaderSize + dib.size());
    put(10, FileHeaderSize + layout->Pixels);
    file.insert(file.end(), dib.begin(), dib.end());
    return file;
}

bool InvertBitmapColors(std::vector<std::uint8_t>& dib) {
    const std::optional<TDibLayout> layout = ReadLayout(dib);
    if (!layout) {
        return false;
    }
    if (layout->BitCount <= 8) {
        const bool indexed =
            layout->Compression == Uncompressed || layout->Compression == Rle8 || layout->Compression == Rle4;
        if (!indexed) {
            return false;
        }
        // Blue, green and red of each entry; the fourth byte is reserved.
        for (std::size_t entry = 0; entry < layout->ColorCount; ++entry) {
            for (std::size_t channel = 0; channel < 3; ++channel) {
                dib[layout->ColorTable + entry * layout->EntrySize + channel] ^= 0xFF;
            }
        }
        return true;
    }
    const std::uint32_t colorBits = ColorBits(*layout, dib);
    if (colorBits == 0) {
        return false;
    }
    const std::size_t pixelSize = layout->BitCount / 8;
    const std::uint64_t stride = (static_cast<std::uint64_t>(layout->Width) * layout->BitCount + 31) / 32 * 4;
    if (layout->Pixels + stride * static_cast<std::uint64_t>(layout->Height) > dib.size()) {
        return false;
    }
    for (std::int64_t row = 0; row < layout->Height; ++row) {
        const std::size_t start = layout->Pixels + static_cast<std::size_t>(stride) * static_cast<std::size_t>(row);
        for (std::int64_t x = 0; x < layout->Width; ++x) {
            const std::size_t at = start + static_cast<std::size_t>(x) * pixelSize;
            const std::uint32_t value = ReadLittle(dib, at, pixelSize) ^ colorBits;
            for (std::size_t i = 0; i < pixelSize; ++i) {
                dib[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
            }
        }
    }
    return true;
}
