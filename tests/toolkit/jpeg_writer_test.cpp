/*
 * Encodes a drawn picture and judges the result through libjpeg's own decoder: file markers, size,
 * quantisation step and colours within a tolerance. Decode turns the bytes into packed blue,
 * green, red rows that can be compared directly with the source pixels. A second test feeds in bad
 * pixel descriptions, expects a readable error from each, and then encodes a good picture.
 */
#include "toolkit/jpeg_writer.h"

#include "test_picture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

struct TDecodedJpeg {
    int Width = 0;
    int Height = 0;
    int FirstLuminanceStep = 0; // the DC entry of the first quantisation table
    std::vector<std::uint8_t> Bgr;
};

// The library's own decoder reads the file back. A broken file ends this test process, which is failure enough.
TDecodedJpeg Decode(const std::vector<std::uint8_t>& bytes) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    // The decoder reads straight from this buffer without copying it, so the bytes must stay alive
    // until decompression has finished.
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    // The output size is settled only by jpeg_start_decompress, and the quantisation table belongs
    // to the decoder, so both are copied out here before jpeg_destroy_decompress frees them.
    TDecodedJpeg result{static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                        info.quant_tbl_ptrs[0]->quantval[0],
                        std::vector<std::uint8_t>(info.output_width * info.output_height * 3)};
    while (info.output_scanline < info.output_height) {
        // jpeg_read_scanlines advances output_scanline, so the row address is worked out anew each
        // time round. Rows have no padding: at 64 pixels wide, row 2 starts at byte 384.
        JSAMPROW row = result.Bgr.data() + info.output_scanline * info.output_width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return result;
}

TEST(JpegWriter, WritesAFileThatDecodesToThePicture) {
    const TDibSurface picture = DrawTestPicture(64, 48);
    const TPixelRows pixels = picture.Pixels();
    const TEncodedPicture jpeg = EncodeJpeg(pixels);
    ASSERT_TRUE(jpeg) << testing::PrintToString(jpeg.Error);
    ASSERT_GT(jpeg.Bytes.size(), 4u);
    EXPECT_EQ(jpeg.Bytes[0], 0xFF);
    EXPECT_EQ(jpeg.Bytes[1], 0xD8);
    EXPECT_EQ(jpeg.Bytes.end()[-2], 0xFF);
    EXPECT_EQ(jpeg.Bytes.end()[-1], 0xD9);

    const TDecodedJpeg decoded = Decode(jpeg.Bytes);
    EXPECT_EQ(decoded.Width, 64);
    EXPECT_EQ(decoded.Height, 48);
    // Quality 90 scales the standard luminance table to a fifth: its DC step of 16 becomes 3.
    EXPECT_EQ(decoded.FirstLuminanceStep, 3);
    // Edges blur a little; the middle of a flat area stays close.
    long difference = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const TBgra expected = PixelAt(pixels, x, y);
            const std::uint8_t* got = &decoded.Bgr[(y * 64 + x) * 3];
            difference += std::abs(got[0] - expected.B) + std::abs(got[1] - expected.G) + std::abs(got[2] - expected.R);
        }
    }
    // The mean is taken over 9216 samples, so the summed difference has to stay below 27648.
    EXPECT_LT(difference / (64.0 * 48 * 3), 3.0);
    const TBgra box = PixelAt(pixels, 18, 14);
    const std::uint8_t* middle = &decoded.Bgr[(14 * 64 + 18) * 3];
    EXPECT_NEAR(middle[0], box.B, 4);
    EXPECT_NEAR(middle[1], box.G, 4);
    EXPECT_NEAR(middle[2], box.R, 4);

    // Rows of three bytes give the same file.
    std::vector<std::uint8_t> packed;
    // Drops the fourth byte of each pixel, which leaves rows of 192 bytes instead of 256.
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            packed.insert(packed.end(), pixels.Row(y) + x * 4, pixels.Row(y) + x * 4 + 3);
        }
    }
    EXPECT_EQ(EncodeJpeg({packed.data(), 64, 48, 64 * 3, 3}).Bytes, jpeg.Bytes);
}

TEST(JpegWriter, ReportsTheLibrarysErrorsAndCarriesOn) {
    // One row of 70000 pixels at four bytes each. The overlap case uses the same buffer with rows
    // 4 bytes apart, although 16 pixels need 64.
    const std::vector<std::uint8_t> wideRow(70000 * 4);
    const struct {
        const char* What;
        TPixelRows Pixels;
        const wchar_t* Says;
    } cases[] = {
        {"empty", {nullptr, 0, 0, 0, 4}, L"Empty JPEG image"},
        {"wider than the format allows", {wideRow.data(), 70000, 1, 70000 * 4, 4}, L"65500"},
        {"rows overlap", {wideRow.data(), 16, 16, 4, 4}, L"overlap"},
    };
    for (const auto& test : cases) {
        const TEncodedPicture jpeg = EncodeJpeg(test.Pixels);
        EXPECT_FALSE(jpeg) << test.What;
        EXPECT_NE(jpeg.Error.find(test.Says), std::wstring::npos)
            << test.What << ": " << testing::PrintToString(jpeg.Error);
    }
    // A failed call must leave nothing behind that stops the next one.
    const TDibSurface picture = DrawTestPicture(8, 8);
    EXPECT_TRUE(EncodeJpeg(picture.Pixels()));
}

} // namespace
