/*
 * Builds PNG files byte by byte and checks that DecodePng restores the samples or refuses the file
 * with an error. Samples gives the picture, Filtered applies the PNG row filters, and GoodFile
 * compresses the rows and wraps them in chunks. Because the filters are written here a second
 * time, a mistake shared by the program's reader and writer would still show. The refusal tests
 * damage these same parts or cut a good file short.
 */
#include "toolkit/png_reader.h"

#include "png_test_files.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace PngTestFiles;
using TBytes = std::vector<std::uint8_t>;

constexpr int Width = 7;
// Ten rows go twice through the five filter types, and the first row, which has none above it,
// gets type 0.
constexpr int Height = 10;

// Samples in the file's order (red, green, blue, alpha), varied enough that each filter changes them.
TBytes Samples(int channels) {
    TBytes samples;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width * channels; ++x) {
            // For x = 2 and y = 3 this is 74 + 273 + 78 = 425, stored as 169.
            samples.push_back(static_cast<std::uint8_t>((x * 37 + y * 91 + x * y * 13) % 256));
        }
    }
    return samples;
}

// Filters row y with filter y mod 5, written out here apart from the program's writer.
TBytes Filtered(const TBytes& samples, int channels) {
    const int length = Width * channels;
    TBytes rows;
    for (int y = 0; y < Height; ++y) {
        const int type = y % 5;
        rows.push_back(static_cast<std::uint8_t>(type));
        for (int i = 0; i < length; ++i) {
            const auto sample = [&](int row, int column) {
                // Neighbours left of the first pixel or above the first row count as 0, as PNG
                // prescribes.
                return row < 0 || column < 0 ? 0 : int{samples[row * length + column]};
            };
            // The left neighbour is a whole pixel back, not a byte: red is predicted from red. All
            // three come from the unfiltered samples.
            const int a = sample(y, i - channels), b = sample(y - 1, i), c = sample(y - 1, i - channels);
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            // The last entry is the Paeth predictor, in which ties go to a, then b. With a = 10, b
            // = 20 and c = 12, p is 18 and the distances are 8, 2 and 6, so b is chosen.
            const int predictions[5] = {0, a, b, (a + b) / 2, pa <= pb && pa <= pc ? a : (pb <= pc ? b : c)};
            // The difference wraps to a byte, so 5 - 10 is stored as 251.
            rows.push_back(static_cast<std::uint8_t>(sample(y, i) - predictions[type]));
        }
    }
    return rows;
}

TBytes GoodFile(int channels) {
    const TBytes data = Deflated(Filtered(Samples(channels), channels));
    // The compressed stream is cut across two IDAT chunks, which the reader must join before
    // inflating. The tEXt chunk ahead of them is one it has to pass over.
    const auto half = data.begin() + static_cast<std::ptrdiff_t>(data.size() / 2);
    return File({Header(Width, Height, 8, channels == 4 ? 6 : 2), Chunk("tEXt", {'a', 0, 'b'}),
                 Chunk("IDAT", TBytes(data.begin(), half)), Chunk("IDAT", TBytes(half, data.end())),
                 Chunk("IEND", {})});
}

TEST(PngReader, UndoesEveryFilterForRgbAndRgba) {
    for (const int channels : {3, 4}) {
        SCOPED_TRACE(testing::Message() << channels << " channels");
        const TDecodedPng png = DecodePng(GoodFile(channels));
        ASSERT_TRUE(png) << testing::PrintToString(png.Error);
        EXPECT_EQ(png.Width, Width);
        EXPECT_EQ(png.Height, Height);
        EXPECT_EQ(png.HasAlpha, channels == 4);
        const TBytes samples = Samples(channels);
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const std::uint8_t* sample = &samples[(y * Width + x) * channels];
                const std::uint8_t* pixel = &png.Pixels[(y * Width + x) * 4];
                // The file has red first and the decoded pixels have blue first. Without an alpha
                // channel the fourth byte must be 255.
                ASSERT_EQ(TBytes(pixel, pixel + 4),
                          (TBytes{sample[2], sample[1], sample[0], channels == 4 ? sample[3] : std::uint8_t{255}}))
                    << x << ", " << y;
            }
        }
    }
}

TEST(PngReader, RefusesDamagedAndUnsupportedFiles) {
    const TBytes rows = Filtered(Samples(4), 4);
    const TBytes idat = Chunk("IDAT", Deflated(rows));
    const TBytes end = Chunk("IEND", {});
    TBytes badCrc = GoodFile(4);
    // The signature and header take 33 bytes, and the next chunk's length 4 more, so byte 40 is
    // the last letter of tEXt. The altered name is still that of an optional chunk, so the
    // checksum is what gives the damage away.
    badCrc[40] ^= 1;
    TBytes badFilter = rows;
    // The first byte of a row is its filter type, and PNG defines only 0 to 4.
    badFilter[0] = 5;
    // The full data is 10 rows of 1 + 7 * 4 bytes, 290 in all; these two variants hold 289 and
    // 291.
    const TBytes shortRows(rows.begin(), rows.end() - 1);
    TBytes longRows = rows;
    longRows.push_back(0);

    // The overlong chunk claims 256 bytes and brings two. The huge header would need
    // 40,000,000,000 bytes of pixels.
    const struct {
        const char* What;
        TBytes File;
    } cases[] = {
        {"nothing", {}},
        {"another format", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0}},
        {"signature alone", File({})},
        {"damaged chunk", badCrc},
        {"chunk longer than the file", File({Header(Width, Height, 8, 6), {0, 0, 1, 0, 'I', 'D', 'A', 'T', 1, 2}})},
        {"no end", File({Header(Width, Height, 8, 6), idat})},
        {"data before the header", File({idat, Header(Width, Height, 8, 6), end})},
        {"two headers", File({Header(Width, Height, 8, 6), Header(Width, Height, 8, 6), idat, end})},
        {"short header", File({Chunk("IHDR", {0, 0, 0, 7}), idat, end})},
        {"16 bits", File({Header(Width, Height, 16, 6), idat, end})},
        {"palette", File({Header(Width, Height, 8, 3), idat, end})},
        {"grey", File({Header(Width, Height, 8, 0), idat, end})},
        {"interlaced", File({Header(Width, Height, 8, 6, 1), idat, end})},
        {"zero width", File({Header(0, Height, 8, 6), idat, end})},
        {"huge", File({Header(100000, 100000, 8, 6), idat, end})},
        {"no data", File({Header(Width, Height, 8, 6), end})},
        {"not deflated", File({Header(Width, Height, 8, 6), Chunk("IDAT", {1, 2, 3, 4}), end})},
        {"rows short", File({Header(Width, Height, 8, 6), Chunk("IDAT", Deflated(shortRows)), end})},
        {"rows long", File({Header(Width, Height, 8, 6), Chunk("IDAT", Deflated(longRows)), end})},
        {"unknown filter", File({Header(Width, Height, 8, 6), Chunk("IDAT", Deflated(badFilter)), end})},
        {"unknown critical chunk", File({Header(Width, Height, 8, 6), Chunk("ZZZZ", {}), idat, end})},
    };
    for (const auto& test : cases) {
        const TDecodedPng png = DecodePng(test.File);
        EXPECT_FALSE(png) << test.What;
        EXPECT_FALSE(png.Error.empty()) << test.What;
    }
}

TEST(PngReader, RefusesAFileCutAnywhere) {
    const TBytes file = GoodFile(3);
    // Stops one byte short of the whole file, so even a cut inside the closing IEND chunk has to
    // be refused.
    for (std::size_t size = 0; size < file.size(); ++size) {
        EXPECT_FALSE(DecodePng(std::span(file.data(), size))) << size;
    }
}

} // namespace
