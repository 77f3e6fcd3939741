/*
 * Draws a table of even light into memory bitmaps and checks single pixels against positions
 * worked out by hand. The even light makes the expected curve a circle, so its radius follows from
 * the picture size and margin alone. The tests share one set of plain options, copy it and change
 * what they need. Beyond the curve they cover the background, the error codes, drawing from
 * several threads and the metafile, which is played back into a bitmap so that the same pixel
 * check applies.
 */
#include "core/photometry.h"
#include "pictures/diagram_files.h"
#include "pictures/picture_background.h"
#include "pictures/picture_pipeline.h"
#include "support/light_grid.h"
#include "support/scratch_folder.h"
#include "toolkit/dib_surface.h"
#include "toolkit/gdi_handles.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Its green and blue of 240 are far above the limit of 90 in RedNear, so bare background never
// counts as curve.
constexpr COLORREF Back = RGB(240, 240, 240);

// One plane of even light over the whole sphere: its curve is a circle.
tIES EvenSphere() {
    return LightTable(1, Angles(0, 180, 5), {0}, [](double, double) { return 100.0; });
}

// Options not set here keep their defaults. The negative height asks GDI for a character height of
// 11 rather than a cell height.
TQuickDrawOptions Plain() {
    TQuickDrawOptions options;
    options.FontHeight = -11;
    options.TextColor = RGB(0, 0, 0);
    options.BackColor = Back;
    options.GridColor = RGB(100, 100, 100);
    return options;
}

// A pixel takes four bytes in the order blue, green, red, unused, hence the reversed indexes.
// There is no range check, so x and y must lie on the surface; RedNear also reads one pixel
// further each way.
COLORREF PixelAt(TDibSurface& surface, int x, int y) {
    const std::uint8_t* pixel = surface.Bits() + y * surface.Stride() + 4 * x;
    return RGB(pixel[2], pixel[1], pixel[0]);
}

// Whether the curve's red, or nearly it where anti-aliasing blends it, lies within a pixel of a point.
bool RedNear(TDibSurface& surface, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const COLORREF pixel = PixelAt(surface, x + dx, y + dy);
            // Pure red mixed with a quarter of Back has a green of 60 and passes; an even mix has
            // 120 and does not.
            if (GetRValue(pixel) >= 200 && GetGValue(pixel) <= 90 && GetBValue(pixel) <= 90) {
                return true;
            }
        }
    }
    return false;
}

TEST(DiagramDrawing, TheCurvePassesThroughPointsComputedByHand) {
    TDibSurface surface = TDibSurface::Create(300, 300);
    ASSERT_EQ(RenderPicture(surface.Dc(), 300, 300, EvenSphere(), dfBackground | dfDiagram | dfExport, Plain(), false),
              0);
    // Export mode: the margin is 10 x 300 / 326, rounded, so the full radius is 150 - 9 = 141.
    for (const auto& [x, y] : {std::pair{150, 291}, {291, 150}, {150, 9}, {9, 150}}) {
        EXPECT_TRUE(RedNear(surface, x, y)) << x << "," << y;
    }
    // The centre must stay free of red, so a filled disc would fail.
    EXPECT_FALSE(RedNear(surface, 150, 150));
    // This point is 110 pixels from the centre both ways, about 156 in a straight line, so it lies
    // outside the radius of 141 and must be untouched background.
    EXPECT_EQ(PixelAt(surface, 40, 40), Back);
}

TEST(DiagramDrawing, TheFaintNameDiffersFromTheBackgroundByOne) {
    TDibSurface surface = TDibSurface::Create(300, 300);
    ASSERT_EQ(
        DrawPictureBackground(surface.Dc(), 300, 300, -11, false, true, {1200, 326, 4}, Back, RGB(100, 100, 100), true),
        0);
    int faint = 0;
    for (int y = 1; y < 299; ++y) {
        for (int x = 1; x < 299; ++x) {
            // The comparison adds 0 or 1. The limit below is loose because the number of pixels in
            // the text depends on how the font is rendered.
            faint += PixelAt(surface, x, y) == ToggleLowBits(Back);
        }
    }
    EXPECT_GT(faint, 100);
    // A channel at 255 cannot go up by one, so it has to go down instead of wrapping to 0.
    EXPECT_EQ(ToggleLowBits(RGB(255, 255, 255)), RGB(254, 254, 254));
}

// The frame and the cross take a system colour (top bit set) as what it stands for, and any other colour as its RGB
// value, whatever else its top byte holds.
TEST(DiagramDrawing, TheFrameColourIsASystemColourOnlyWithItsTopBit) {
    // The top byte 0x02 is the mark of PALETTERGB. It leaves the top bit clear, so only the lower
    // three bytes count.
    const COLORREF paletteRelative = 0x02000000 | RGB(100, 50, 25);
    for (const auto& [given, drawn] : {std::pair{RGB(100, 50, 25), RGB(100, 50, 25)},
                                       {paletteRelative, RGB(100, 50, 25)},
                                       {0x80000000 | COLOR_HIGHLIGHT, GetSysColor(COLOR_HIGHLIGHT)}}) {
        TDibSurface surface = TDibSurface::Create(300, 300);
        ASSERT_EQ(DrawPictureBackground(surface.Dc(), 300, 300, -11, true, false, {300, 100, 1}, Back, given, true), 0);
        // A point of the vertical line of the cross, away from the centre circle.
        EXPECT_EQ(PixelAt(surface, 150, 20), drawn) << std::hex << given;
    }
}

// The size passed in decides here, not the 10 x 10 surface. The table has one plane, so index 7 is
// out of range and gives 1004, while a picture of a single pixel still succeeds.
TEST(DiagramDrawing, SurfacesThatCannotBeMadeAreCodesNotCrashes) {
    TDibSurface surface = TDibSurface::Create(10, 10);
    const tIES ies = EvenSphere();
    EXPECT_EQ(RenderPicture(surface.Dc(), 0, 0, ies, dfBackground | dfDiagram, Plain(), false), 1001);
    EXPECT_EQ(RenderPicture(surface.Dc(), 40000, 10, ies, dfBackground | dfDiagram, Plain(), false), 1001);
    TQuickDrawOptions antiAliased = Plain();
    antiAliased.AntiAlias = true;
    EXPECT_EQ(RenderPicture(surface.Dc(), 9000, 10, ies, dfBackground | dfDiagram, antiAliased, false), 1002);
    EXPECT_EQ(RenderPicture(surface.Dc(), 1, 1, ies, dfBackground | dfDiagram, antiAliased, false), 0);
    TQuickDrawOptions badPlane = Plain();
    badPlane.PlaneIndex = 7;
    EXPECT_EQ(RenderPicture(surface.Dc(), 10, 10, ies, dfBackground | dfDiagram, badPlane, false), 1004);
}

TEST(DiagramDrawing, DrawingsOnOtherThreadsWaitTheirTurn) {
    std::vector<std::thread> threads;
    // Starting at -1 means a thread that stored no code cannot pass for a success.
    std::vector<int> codes(4, -1);
    // Not a vector of bool: that packs its elements into shared words, and threads writing
    // neighbouring ones would race. Here each thread writes an element of its own.
    std::vector<COLORREF> bottoms(4);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // The index is captured by value because the loop changes it while the threads run; the
        // vectors are captured by reference and outlive the joins below.
        threads.emplace_back([&, i] {
            TDibSurface surface = TDibSurface::Create(300, 300);
            TQuickDrawOptions options = Plain();
            options.AntiAlias = true;
            codes[i] = RenderPicture(surface.Dc(), 300, 300, EvenSphere(), dfBackground | dfDiagram | dfExport, options,
                                     false);
            bottoms[i] = RedNear(surface, 150, 291);
        });
    }
    // The results may be read only after every thread has been joined.
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (std::size_t i = 0; i < codes.size(); ++i) {
        EXPECT_EQ(codes[i], 0);
        EXPECT_TRUE(bottoms[i]);
    }
    // With all drawings finished, nothing may still be holding the picture marked as busy.
    EXPECT_FALSE(PictureBusy());
}

TEST(DiagramDrawing, TheMetafileReportsFailuresAndWritesNothing) {
    const TScratchFolder folder;
    TQuickDrawOptions noFont = Plain();
    // A height of 0 together with a legend line to write makes the drawing fail with 1004, and no
    // file may be left behind.
    noFont.FontHeight = 0;
    noFont.ShowLamp = true;
    TResultPair result;
    SavePictureEmf(folder.Path(L"a.emf"), 300, 300, EvenSphere(), noFont, result);
    EXPECT_EQ(result.ErrorCode, 1004);
    EXPECT_FALSE(folder.Has(L"a.emf"));

    SavePictureEmf(folder.Path(L"b.emf"), 300, 300, EvenSphere(), Plain(), result);
    // The same result object still held 1004, so this also shows that a success overwrites an
    // earlier failure.
    ASSERT_EQ(result.ErrorCode, 0);
    // Played back at its own size, the curve lies where the screen margin of 10 pixels puts it.
    const TEnhMetafile metafile(GetEnhMetaFileW(folder.Path(L"b.emf").c_str()));
    ASSERT_TRUE(metafile);
    TDibSurface surface = TDibSurface::Create(301, 301);
    const RECT frame{0, 0, 301, 301};
    PlayEnhMetaFile(surface.Dc(), metafile.Get(), &frame);
    // The radius is 150 - 10 = 140, which puts the lowest point at 150 + 140 = 290, one pixel
    // short of the export picture's 291.
    EXPECT_TRUE(RedNear(surface, 150, 290));
    EXPECT_TRUE(RedNear(surface, 290, 150));
}

} // namespace
