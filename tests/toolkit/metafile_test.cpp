/*
 * Records a line into an enhanced metafile and checks the result in three ways: its description
 * and frame, its raw bytes, and its pixels when played onto a white surface. Finish ends the
 * recording and hands over the metafile, after which the recorder tests false. A zero width gives
 * no recorder, and a null metafile gives an error instead of bytes.
 */
#include "toolkit/metafile.h"

#include "test_picture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Metafile, RecordsALineThatPlaysBackOntoItsPixels) {
    TMetafileRecorder recorder(nullptr, 100, 80);
    ASSERT_TRUE(recorder);
    {
        const TPen pen = SolidPen(1, RGB(255, 0, 0));
        const TSelect selected(recorder.Dc(), pen);
        MoveToEx(recorder.Dc(), 10, 40, nullptr);
        LineTo(recorder.Dc(), 90, 40);
    }
    const TEnhMetafile metafile = recorder.Finish();
    ASSERT_TRUE(metafile);
    EXPECT_FALSE(recorder);

    // The first call only asks for the length, which counts the nulls inside and at the end.
    std::wstring description(GetEnhMetaFileDescriptionW(metafile.Get(), 0, nullptr), L'\0');
    GetEnhMetaFileDescriptionW(metafile.Get(), static_cast<UINT>(description.size()), description.data());
    // The length is given because a plain literal would stop at the first null: 12 + 1 + 19 + 2 =
    // 34.
    EXPECT_EQ(description, std::wstring(L"Candorix 3.6\0Photometric diagram\0\0", 34));

    // The frame is the size in hundredths of a millimetre of the screen's pixels.
    ENHMETAHEADER header{};
    ASSERT_NE(GetEnhMetaFileHeader(metafile.Get(), sizeof(header), &header), 0u);
    const TWindowDC screen = ClientDC(nullptr);
    // For a screen 1920 pixels and 480 millimetres wide, 100 pixels come to 2500.
    const double across =
        100.0 * 100 * GetDeviceCaps(screen.Get().Dc, HORZSIZE) / GetDeviceCaps(screen.Get().Dc, HORZRES);
    EXPECT_EQ(header.rclFrame.left, 0);
    EXPECT_NEAR(header.rclFrame.right, across, 2.0);

    const TEncodedPicture bytes = EnhMetafileBytes(metafile.Get());
    ASSERT_TRUE(bytes) << testing::PrintToString(bytes.Error);
    ASSERT_EQ(bytes.Bytes.size(), header.nBytes);
    std::uint32_t signature = 0;
    // The signature follows two 4-byte fields and two 16-byte rectangles, hence offset 40.
    std::memcpy(&signature, bytes.Bytes.data() + 40, 4);
    EXPECT_EQ(signature, static_cast<std::uint32_t>(ENHMETA_SIGNATURE));

    TDibSurface surface = TDibSurface::Create(100, 80);
    const RECT all = {0, 0, 100, 80};
    FillRect(surface.Dc(), &all, SolidBrush(RGB(255, 255, 255)).Get());
    ASSERT_TRUE(PlayEnhMetaFile(surface.Dc(), metafile.Get(), &all));
    const TPixelRows pixels = surface.Pixels();
    const TBgra white = {255, 255, 255, 0};
    // Scaling through millimetres can shift the line by a row, so the rows above and below count
    // too.
    const auto redNear = [&](int x, int y) {
        for (int row = y - 1; row <= y + 1; ++row) {
            const TBgra pixel = PixelAt(pixels, x, row);
            if (pixel.R > 200 && pixel.G < 60 && pixel.B < 60) {
                return true;
            }
        }
        return false;
    };
    for (const int x : {12, 50, 88}) {
        EXPECT_TRUE(redNear(x, 40)) << x;
    }
    EXPECT_EQ(PixelAt(pixels, 50, 20), white);
    EXPECT_EQ(PixelAt(pixels, 5, 40), white);
    EXPECT_EQ(PixelAt(pixels, 95, 40), white);
}

TEST(Metafile, RefusesAnEmptySizeAndHasNoBytesForNone) {
    TMetafileRecorder recorder(nullptr, 0, 10);
    EXPECT_FALSE(recorder);
    EXPECT_FALSE(recorder.Finish());
    const TEncodedPicture bytes = EnhMetafileBytes(nullptr);
    EXPECT_FALSE(bytes);
    EXPECT_FALSE(bytes.Error.empty());
}

} // namespace
