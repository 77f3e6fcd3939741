#include <windows.h>

#include "batch/packed_dib.h"
#include "support/bitmap_pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct TDibCase {
    const char* Name;
    std::uint32_t HeaderSize;
    std::int32_t Width;
    std::int32_t Height; // negative: rows from the top
    std::uint16_t BitCount;
    std::uint32_t Compression;
    std::uint32_t ColorsUsed;
    std::vector<std::uint32_t> Masks;
    std::vector<std::uint8_t> Pixels; // when empty, a pattern that fills every row
};

void Put(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// A packed DIB as a resource compiler stores it, with many colours in its table and its pixels.
std::vector<std::uint8_t> MakeDib(const TDibCase& test) {
    std::vector<std::uint8_t> dib(test.HeaderSize);
    Put(dib, 0, test.HeaderSize, 4);
    const bool core = test.HeaderSize == 12;
    if (core) {
        Put(dib, 4, test.Width, 2);
        Put(dib, 6, test.Height, 2);
        Put(dib, 8, 1, 2);
        Put(dib, 10, test.BitCount, 2);
    } else {
        Put(dib, 4, test.Width, 4);
        Put(dib, 8, static_cast<std::uint32_t>(test.Height), 4);
        Put(dib, 12, 1, 2);
        Put(dib, 14, test.BitCount, 2);
        Put(dib, 16, test.Compression, 4);
        Put(dib, 32, test.ColorsUsed, 4);
        if (test.HeaderSize >= 108) {
            Put(dib, 56, 0x73524742, 4); // sRGB
        }
    }
    for (std::size_t i = 0; i < test.Masks.size(); ++i) {
        if (test.HeaderSize > 40) {
            Put(dib, 40 + 4 * i, test.Masks[i], 4);
        } else {
            dib.resize(dib.size() + 4);
            Put(dib, dib.size() - 4, test.Masks[i], 4);
        }
    }
    const std::uint32_t colors = test.ColorsUsed != 0 ? test.ColorsUsed : test.BitCount <= 8 ? 1u << test.BitCount : 0;
    for (std::uint32_t i = 0; i < colors; ++i) {
        for (const std::uint32_t channel : {i * 37 + 5, i * 91 + 200, i * 13 + 77}) {
            dib.push_back(static_cast<std::uint8_t>(channel));
        }
        if (!core) {
            dib.push_back(0);
        }
    }
    std::vector<std::uint8_t> pixels = test.Pixels;
    if (pixels.empty()) {
        const std::size_t stride = (static_cast<std::size_t>(test.Width) * test.BitCount + 31) / 32 * 4;
        pixels.resize(stride * static_cast<std::size_t>(std::abs(test.Height)));
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            // Each index of a palette bitmap stays inside its table.
            const std::uint32_t value = static_cast<std::uint32_t>(i * 151 + 17);
            pixels[i] = test.BitCount == 4   ? static_cast<std::uint8_t>((value % colors) << 4 | (i + 3) % colors)
                        : test.BitCount == 8 ? static_cast<std::uint8_t>(value % colors)
                                             : static_cast<std::uint8_t>(value);
        }
    }
    if (!core) {
        Put(dib, 20, static_cast<std::uint32_t>(pixels.size()), 4);
    }
    dib.insert(dib.end(), pixels.begin(), pixels.end());
    return dib;
}

// The file's pixels as the system reads them where its two headers say. The system's file loader is not asked,
// since under Wine it reads rows from the top as black.
TBitmapPixels Decode(const std::vector<std::uint8_t>& dib) {
    const std::vector<std::uint8_t> file = BmpFileFromPackedDib(dib);
    if (file.size() < 14 + 40) {
        return {};
    }
    const auto* info = reinterpret_cast<const BITMAPINFO*>(file.data() + 14);
    std::uint32_t offset = 0;
    std::memcpy(&offset, file.data() + 10, sizeof offset);
    const bool core = info->bmiHeader.biSize == sizeof(BITMAPCOREHEADER);
    const auto* coreHeader = reinterpret_cast<const BITMAPCOREHEADER*>(info);
    TBitmapPixels pixels;
    pixels.Width = core ? coreHeader->bcWidth : info->bmiHeader.biWidth;
    pixels.Height = core ? coreHeader->bcHeight : std::abs(info->bmiHeader.biHeight);
    pixels.Colors.resize(static_cast<std::size_t>(pixels.Width) * pixels.Height);
    BITMAPINFO format{};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), pixels.Width, -pixels.Height, 1, 32, BI_RGB};
    void* bits = nullptr;
    const HDC screen = GetDC(nullptr);
    const HBITMAP target = CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    const int rows = SetDIBits(screen, target, 0, pixels.Height, file.data() + offset, info, DIB_RGB_COLORS);
    GdiFlush();
    std::memcpy(pixels.Colors.data(), bits, pixels.Colors.size() * 4);
    DeleteObject(target);
    ReleaseDC(nullptr, screen);
    if (rows != pixels.Height) {
        return {};
    }
    for (std::uint32_t& color : pixels.Colors) {
        color &= 0xFFFFFF;
    }
    return pixels;
}

// Each layout decoded by the system before and after: every pixel's colour is inverted, at any row width.
TEST(PackedDib, InvertsEveryLayoutItKnows) {
    const TDibCase cases[] = {
        {"8-bit palette", 40, 7, 5, 8, BI_RGB, 0, {}, {}},
        {"4-bit, five colours", 40, 9, 4, 4, BI_RGB, 5, {}, {}},
        {"8-bit, three-byte colours", 12, 6, 3, 8, BI_RGB, 0, {}, {}},
        {"8-bit run lengths", 40, 4, 2, 8, BI_RLE8, 4, {}, {4, 1, 0, 0, 2, 3, 2, 0, 0, 1}},
        {"16-bit 5-5-5", 40, 5, 3, 16, BI_RGB, 0, {}, {}},
        {"16-bit 5-6-5 masks", 40, 5, 3, 16, BI_BITFIELDS, 0, {0xF800, 0x07E0, 0x001F}, {}},
        {"24-bit from the top", 40, 3, -4, 24, BI_RGB, 0, {}, {}},
        {"32-bit", 40, 4, 3, 32, BI_RGB, 0, {}, {}},
        {"32-bit masks in a later header", 108, 4, 3, 32, BI_BITFIELDS, 0, {0xFF0000, 0xFF00, 0xFF}, {}},
    };
    for (const TDibCase& test : cases) {
        SCOPED_TRACE(test.Name);
        std::vector<std::uint8_t> dib = MakeDib(test);
        const TBitmapPixels before = Decode(dib);
        ASSERT_EQ(before.Width, test.Width);
        ASSERT_EQ(before.Height, std::abs(test.Height));
        ASSERT_TRUE(InvertBitmapColors(dib));
        const TBitmapPixels after = Decode(dib);
        ASSERT_EQ(after.Colors.size(), before.Colors.size());
        for (std::size_t i = 0; i < before.Colors.size(); ++i) {
            ASSERT_EQ(after.Colors[i], ~before.Colors[i] & 0xFFFFFF) << "pixel " << i;
        }
    }
}

TEST(PackedDib, RefusesWhatDoesNotHoldTogether) {
    const std::vector<std::uint8_t> whole = MakeDib({"24-bit", 40, 3, 2, 24, BI_RGB, 0, {}, {}});
    std::vector<std::uint8_t> shortPixels(whole.begin(), whole.end() - 1);
    std::vector<std::uint8_t> unknownHeader = whole;
    unknownHeader[0] = 20;
    std::vector<std::uint8_t> jpeg = whole;
    jpeg[16] = BI_JPEG;
    std::vector<std::uint8_t> shortTable(whole.begin(), whole.begin() + 40);
    shortTable[14] = 8;
    for (std::vector<std::uint8_t>* dib : {&shortPixels, &unknownHeader, &jpeg, &shortTable}) {
        const std::vector<std::uint8_t> kept = *dib;
        EXPECT_FALSE(InvertBitmapColors(*dib));
        EXPECT_EQ(*dib, kept);
    }
    EXPECT_TRUE(BmpFileFromPackedDib(unknownHeader).empty());
    EXPECT_TRUE(BmpFileFromPackedDib(shortTable).empty());
    const std::vector<std::uint8_t> file = BmpFileFromPackedDib(whole);
    ASSERT_EQ(file.size(), whole.size() + 14);
    EXPECT_EQ(file[10], 54) << "the pixels right after the two headers";
}

} // namespace
