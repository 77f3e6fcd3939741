/*
 * Encodes pictures as PNG and checks the result from two sides: by taking the file apart into
 * chunks and stored rows, and by decoding it and comparing pixels. The drawn picture lends its
 * pixels as a TPixelRows view, so the surface has to outlive that view. Other tests build such
 * views by hand, with packed rows in reverse order or with values that the encoder must refuse
 * with an error text.
 */
#include "toolkit/png_reader.h"
#include "toolkit/png_writer.h"

#include "png_test_files.h"
#include "test_picture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace PngTestFiles;

TEST(PngWriter, WritesEachFormatWithItsHeaderAndRows) {
    const TDibSurface picture = DrawTestPicture(64, 48);
    ASSERT_TRUE(picture);
    // The colour type follows from alpha alone, the pixel size from depth and alpha: 16 bits with
    // alpha is type 6 with four channels of two bytes, so 8 bytes.
    const struct {
        TPngFormat Format;
        std::uint8_t ColorType;
        std::size_t BytesPerPixel;
    } cases[] = {{{8, false}, 2, 3}, {{8, true}, 6, 4}, {{16, false}, 2, 6}, {{16, true}, 6, 8}};
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.Format.BitDepth << " bits, alpha " << test.Format.Alpha);
        const TEncodedPicture png = EncodePng(picture.Pixels(), test.Format);
        ASSERT_TRUE(png) << testing::PrintToString(png.Error);
        EXPECT_TRUE(png.Error.empty());

        const std::vector<TChunk> chunks = Chunks(png.Bytes);
        ASSERT_GE(chunks.size(), 3u);
        EXPECT_EQ(chunks.front().Type, "IHDR");
        EXPECT_EQ(chunks.back().Type, "IEND");
        for (std::size_t i = 1; i + 1 < chunks.size(); ++i) {
            EXPECT_EQ(chunks[i].Type, "IDAT");
        }
        for (const TChunk& chunk : chunks) {
            EXPECT_TRUE(chunk.CrcMatches) << chunk.Type;
        }
        // IHDR holds 13 bytes: width and height in four bytes each, high byte first, then depth,
        // colour type, compression, filter method and interlace.
        EXPECT_EQ(chunks.front().Data,
                  (std::vector<std::uint8_t>{0, 0, 0, 64, 0, 0, 0, 48, static_cast<std::uint8_t>(test.Format.BitDepth),
                                             test.ColorType, 0, 0, 0}));
        EXPECT_TRUE(chunks.back().Data.empty());
        // A filter byte leads every row, so 8 bits without alpha gives 48 * (1 + 64 * 3) = 9264
        // bytes.
        EXPECT_EQ(StoredRows(png.Bytes).size(), 48 * (1 + 64 * test.BytesPerPixel));
    }
}

TEST(PngWriter, RowsReadBackAsTheyWereWithTheFilterOfEachRow) {
    const TDibSurface picture = DrawTestPicture(64, 48);
    const TPixelRows pixels = picture.Pixels();
    for (const bool alpha : {false, true}) {
        SCOPED_TRACE(alpha ? "alpha" : "no alpha");
        const TEncodedPicture png = EncodePng(pixels, {8, alpha});
        const TDecodedPng decoded = DecodePng(png.Bytes);
        ASSERT_TRUE(decoded) << testing::PrintToString(decoded.Error);
        EXPECT_EQ(decoded.HasAlpha, alpha);
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) {
                TBgra expected = PixelAt(pixels, x, y);
                // A file without alpha has no place for the picture's transparency, so its pixels
                // must read back as opaque.
                expected.A = alpha ? expected.A : 255;
                ASSERT_EQ(PixelAt(decoded.Rows(), x, y), expected) << x << ", " << y;
            }
        }

        // The picture has flat, slanted and graded parts, so no single filter suits every row.
        const std::vector<std::uint8_t> rows = StoredRows(png.Bytes);
        const std::size_t rowSize = 1 + 64 * (alpha ? 4 : 3);
        std::set<int> filters;
        // Steps from one filter byte to the next: 193 bytes without alpha, 257 with it.
        for (std::size_t at = 0; at < rows.size(); at += rowSize) {
            filters.insert(rows[at]);
        }
        EXPECT_GE(filters.size(), 3u);
        EXPECT_LE(*filters.rbegin(), 4);
    }
}

TEST(PngWriter, TakesRowsOfThreeBytesAndRowsFromTheBottomUp) {
    const TDibSurface picture = DrawTestPicture(21, 13);
    const TPixelRows pixels = picture.Pixels();
    std::vector<std::uint8_t> packed; // three bytes a pixel, the bottom row first
    for (int y = 12; y >= 0; --y) {
        for (int x = 0; x < 21; ++x) {
            packed.insert(packed.end(), pixels.Row(y) + x * 4, pixels.Row(y) + x * 4 + 3);
        }
    }
    // Starts at the top row, which was packed last, and walks back by a negative stride: row 0
    // lies at byte 756, row 12 at 756 - 12 * 63 = 0.
    const TPixelRows bottomUp = {packed.data() + 12 * 63, 21, 13, -63, 3};
    EXPECT_EQ(EncodePng(bottomUp, {}).Bytes, EncodePng(pixels, {}).Bytes);
}

TEST(PngWriter, RefusesWhatItCannotWrite) {
    // Room for 8 rows of 32 bytes, so the buffer's size is no reason for a refusal below. Where
    // rows overlap, 8 pixels of four bytes need 32 bytes but the stride is 16.
    const std::vector<std::uint8_t> bytes(64 * 4);
    const struct {
        const char* What;
        TPixelRows Pixels;
        TPngFormat Format;
    } cases[] = {
        {"no pixels", {nullptr, 8, 8, 32, 4}, {}},
        {"empty", {bytes.data(), 0, 8, 32, 4}, {}},
        {"negative height", {bytes.data(), 8, -1, 32, 4}, {}},
        {"two-byte pixels", {bytes.data(), 8, 8, 16, 2}, {}},
        {"rows overlap", {bytes.data(), 8, 8, 16, 4}, {}},
        {"12 bits", {bytes.data(), 8, 8, 32, 4}, {12, false}},
        {"alpha from three bytes", {bytes.data(), 8, 8, 24, 3}, {8, true}},
    };
    for (const auto& test : cases) {
        const TEncodedPicture png = EncodePng(test.Pixels, test.Format);
        EXPECT_FALSE(png) << test.What;
        EXPECT_FALSE(png.Error.empty()) << test.What;
    }
}

} // namespace
