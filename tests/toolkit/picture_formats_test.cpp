// Files for another program to judge. tests/scripts/picture_formats_test.sh names a folder in
// CANDORIX_PICTURE_FOLDER, runs these, and reads or writes the files there with ImageMagick; without the folder they
// are skipped.
#include "toolkit/bmp_writer.h"
#include "toolkit/jpeg_writer.h"
#include "toolkit/png_reader.h"
#include "toolkit/png_writer.h"

#include "support/scratch_folder.h"
#include "test_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// The folder that the script names, with a trailing backslash; without one the test is skipped.
class TPictureFolderTest : public testing::Test {
protected:
    void SetUp() override {
        const wchar_t* folder = _wgetenv(L"CANDORIX_PICTURE_FOLDER");
        if (folder == nullptr) {
            GTEST_SKIP() << "no CANDORIX_PICTURE_FOLDER";
        }
        Folder = std::wstring(folder) + L'\\';
    }

    std::wstring Folder;
};
// The script runs the tests by this name.
using PictureFormats = TPictureFolderTest;

void Save(const std::wstring& path, const TEncodedPicture& picture) {
    ASSERT_TRUE(picture) << testing::PrintToString(picture.Error);
    std::ofstream(std::filesystem::path(path), std::ios::binary)
        .write(reinterpret_cast<const char*>(picture.Bytes.data()), static_cast<std::streamsize>(picture.Bytes.size()));
}

TEST_F(PictureFormats, WritesEachFormat) {
    const TDibSurface picture = DrawTestPicture();
    const TPixelRows pixels = picture.Pixels();
    Save(Folder + L"rgb8.png", EncodePng(pixels, {8, false}));
    Save(Folder + L"rgba8.png", EncodePng(pixels, {8, true}));
    Save(Folder + L"rgb16.png", EncodePng(pixels, {16, false}));
    Save(Folder + L"rgba16.png", EncodePng(pixels, {16, true}));
    Save(Folder + L"picture.bmp", EncodeBmp(pixels));
    Save(Folder + L"picture.jpg", EncodeJpeg(pixels));
}

// The script has had the picture written again, with and without alpha, and with its writer's own choice of filters
// (other chunks too); the reader must get back what was drawn.
TEST_F(PictureFormats, ReadsWhatAnotherProgramWrote) {
    const TDibSurface picture = DrawTestPicture();
    const TPixelRows pixels = picture.Pixels();
    for (const bool alpha : {false, true}) {
        const std::wstring name = alpha ? L"outside-rgba.png" : L"outside-rgb.png";
        SCOPED_TRACE(testing::PrintToString(name));
        const std::string file = FileBytes(Folder + name);
        ASSERT_FALSE(file.empty());
        const TDecodedPng png = DecodePng(std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
        ASSERT_TRUE(png) << testing::PrintToString(png.Error);
        ASSERT_EQ(png.Width, pixels.Width);
        ASSERT_EQ(png.Height, pixels.Height);
        EXPECT_EQ(png.HasAlpha, alpha);
        for (int y = 0; y < pixels.Height; ++y) {
            for (int x = 0; x < pixels.Width; ++x) {
                TBgra expected = PixelAt(pixels, x, y);
                expected.A = alpha ? expected.A : 255;
                ASSERT_EQ(PixelAt(png.Rows(), x, y), expected) << x << ", " << y;
            }
        }
    }
}

} // namespace
