/*
 * Checks the BMP encoder from two sides: header fields and the first pixel are read straight from
 * the bytes, then Windows loads the same bytes from a file and each pixel is compared with the
 * source. A second test covers a picture without pixels.
 */
#include "toolkit/bmp_writer.h"

#include "support/scratch_folder.h"
#include "test_picture.h"
#include "toolkit/gdi_handles.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds a little-endian number from its highest byte down, so the bytes 36 00 give 0x0036. It
// checks no bounds, so the caller must be sure of the size first.
std::uint32_t Little(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | bytes[at + i];
    }
    return value;
}

TEST(BmpWriter, WritesPaddedBottomUpRowsThatWindowsReadsBack) {
    const TDibSurface picture = DrawTestPicture(13, 9); // 39 bytes a row, padded to 40
    const TPixelRows pixels = picture.Pixels();
    const TEncodedPicture bmp = EncodeBmp(pixels);
    ASSERT_TRUE(bmp) << testing::PrintToString(bmp.Error);
    const std::vector<std::uint8_t>& bytes = bmp.Bytes;
    // 14 + 40 + 360 = 414 bytes. The reads below index without checks, hence an ASSERT.
    ASSERT_EQ(bytes.size(), 14u + 40 + 40 * 9);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(Little(bytes, 2, 4), bytes.size());
    EXPECT_EQ(Little(bytes, 10, 4), 54u);
    EXPECT_EQ(Little(bytes, 14, 4), 40u);
    EXPECT_EQ(Little(bytes, 18, 4), 13u);
    EXPECT_EQ(Little(bytes, 22, 4), 9u); // positive: the bottom row comes first
    EXPECT_EQ(Little(bytes, 28, 2), 24u);
    // y counts from the top, so row 8 of 9 is the bottom one.
    const TBgra bottomLeft = PixelAt(pixels, 0, 8);
    EXPECT_EQ(bytes[54], bottomLeft.B);
    EXPECT_EQ(bytes[55], bottomLeft.G);
    EXPECT_EQ(bytes[56], bottomLeft.R);

    const TScratchFolder folder;
    const std::wstring path =
        folder.Write(L"picture.bmp", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    const TBitmap loaded(static_cast<HBITMAP>(
        LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
    ASSERT_TRUE(loaded);
    DIBSECTION section{};
    ASSERT_EQ(GetObjectW(loaded.Get(), sizeof(section), &section), sizeof(section));
    ASSERT_EQ(section.dsBm.bmWidth, 13);
    ASSERT_EQ(section.dsBm.bmHeight, 9);
    ASSERT_EQ(section.dsBm.bmBitsPixel, 24);
    const auto* bits = static_cast<const std::uint8_t*>(section.dsBm.bmBits);
    // The loaded bitmap holds its bottom row first. The view therefore starts at the ninth row in
    // memory and steps back by a negative stride, so that y = 0 is the top row again.
    const TPixelRows read = {bits + 8 * section.dsBm.bmWidthBytes, 13, 9, -section.dsBm.bmWidthBytes, 3};
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 13; ++x) {
            TBgra expected = PixelAt(pixels, x, y);
            // Three bytes a pixel hold no alpha, so the source's alpha cannot be expected back.
            expected.A = 255;
            ASSERT_EQ(PixelAt(read, x, y), expected) << x << ", " << y;
        }
    }
}

TEST(BmpWriter, RefusesEmptyPictures) {
    const TEncodedPicture bmp = EncodeBmp({nullptr, 0, 0, 0, 4});
    EXPECT_FALSE(bmp);
    EXPECT_FALSE(bmp.Error.empty());
}

} // namespace
