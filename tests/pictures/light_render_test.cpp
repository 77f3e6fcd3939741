/*
 * Runs RenderLight on memory bitmaps and checks both its return code and what reaches the canvas.
 * A surface is first filled with a marker byte, so that untouched pixels can be told from painted
 * ones. Parameters come from MakeRenderParams, after which a test that draws must set Canvas
 * itself. Partial renders are compared with the whole picture, and drawn pixels with
 * RenderPixelsReference. The last two tests cover default parameters and colour conversions and
 * need no canvas.
 */
#include "light_tables.h"

#include "core/results.h"
#include "pictures/light_render.h"
#include "toolkit/dib_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace {

constexpr std::uint8_t Marker = 0x33;

TRenderParams Params(const tIES& ies, const RECT& rect) {
    TRenderParams params;
    // The null pointers stand for light colour, distance, exposure and spot offset, which then
    // take their defaults. Canvas is still null on return.
    MakeRenderParams(ies, rect, nullptr, nullptr, nullptr, nullptr, params);
    return params;
}

tIES Downlight() {
    // The lowest entry is 2000 - 900 + 0 = 1100, so no direction the table covers is dark.
    return LightTable(1, Angles(0, 90, 5), Angles(0, 90, 15), [](double h, double v) { return 2000 - 10 * v + h; });
}

TDibSurface MarkedSurface(int width, int height) {
    TDibSurface surface = TDibSurface::Create(width, height);
    // Widening Stride before the multiplication keeps the product from overflowing int.
    std::memset(surface.Bits(), Marker, static_cast<std::size_t>(surface.Stride()) * height);
    return surface;
}

// Light stands for whatever is not untouched, face-coloured or black throughout, so a mixture of
// these counts as Light too.
enum class TPainted { Nothing, Face, Black, Light };

TPainted WhatIsPainted(TDibSurface& surface, const RECT& rect) {
    const TPixelRows rows = surface.Pixels();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    bool marked = true, faced = true, black = true;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            const std::uint8_t* pixel = rows.Row(y) + 4 * x;
            marked = marked && pixel[0] == Marker && pixel[1] == Marker && pixel[2] == Marker;
            faced = faced && RGB(pixel[2], pixel[1], pixel[0]) == face;
            black = black && (pixel[0] | pixel[1] | pixel[2]) == 0;
        }
    }
    // The order settles ties: a black face colour is reported as Face, and an empty rectangle,
    // which leaves the three flags true, as Nothing.
    return marked ? TPainted::Nothing : faced ? TPainted::Face : black ? TPainted::Black : TPainted::Light;
}

TEST(LightRender, CodesAndWhatIsPainted) {
    struct TCase {
        const char* Name;
        std::function<void(TRenderParams&)> Change;
        int Code;
        TPainted Painted;
    };
    // The outcomes fall into groups. A photometric type other than 1 or 2 gives an error and a
    // black picture, a table marked invalid or with missing values gives the same error on the
    // face colour, and a rectangle for which no bitmap can be made leaves the canvas untouched. A
    // plane index out of range is no error.
    const TCase cases[] = {
        {"type C", [](TRenderParams&) {}, 0, TPainted::Light},
        {"type B",
         [](TRenderParams& p) {
             p.Ies = LightTable(2, Angles(-90, 90, 10), Angles(0, 90, 30), [](double, double) { return 900.0; });
         },
         0, TPainted::Light},
        {"type A", [](TRenderParams& p) { p.Ies.PhotType = 3; }, ErrorCodes::RenderUnsupported, TPainted::Black},
        {"type 0", [](TRenderParams& p) { p.Ies.PhotType = 0; }, ErrorCodes::RenderUnsupported, TPainted::Black},
        {"type 7", [](TRenderParams& p) { p.Ies.PhotType = 7; }, ErrorCodes::RenderUnsupported, TPainted::Black},
        {"invalid", [](TRenderParams& p) { p.Ies.Invalid = true; }, ErrorCodes::RenderUnsupported, TPainted::Face},
        {"a value short", [](TRenderParams& p) { p.Ies.Candela[2].pop_back(); }, ErrorCodes::RenderUnsupported,
         TPainted::Face},
        {"a plane short", [](TRenderParams& p) { p.Ies.Candela.pop_back(); }, ErrorCodes::RenderUnsupported,
         TPainted::Face},
        {"no positive value",
         [](TRenderParams& p) {
             // With -1 throughout, the table is still well formed but gives no light: the picture
             // is black and the code is 0.
             for (TValues& row : p.Ies.Candela) {
                 std::fill(row.begin(), row.end(), -1.0);
             }
         },
         0, TPainted::Black},
        {"plane index beyond the table", [](TRenderParams& p) { p.PlaneIndex = 99; }, 0, TPainted::Light},
        {"negative plane index", [](TRenderParams& p) { p.PlaneIndex = -5; }, 0, TPainted::Light},
        {"view of no width", [](TRenderParams& p) { p.ViewRect.right = 0; }, 0, TPainted::Black},
        {"empty", [](TRenderParams& p) { p.DrawRect.right = p.DrawRect.left; }, ErrorCodes::RenderBitmap,
         TPainted::Nothing},
        {"upside down", [](TRenderParams& p) { std::swap(p.DrawRect.top, p.DrawRect.bottom); },
         ErrorCodes::RenderBitmap, TPainted::Nothing},
        {"too large for memory",
         [](TRenderParams& p) {
             // 32000 * 32000 pixels of 4 bytes take 4,096,000,000 bytes, more than a signed 32-bit
             // size can hold.
             p.DrawRect = {0, 0, 32000, 32000};
         },
         ErrorCodes::RenderBitmap, TPainted::Nothing},
        {"wider than any picture",
         [](TRenderParams& p) {
             // The width is 4,000,000,000, which does not fit a 32-bit int although both edges do.
             p.DrawRect = {-2000000000, 0, 2000000000, 1};
         },
         ErrorCodes::RenderBitmap, TPainted::Nothing},
    };
    const RECT whole{0, 0, 40, 30};
    for (const TCase& c : cases) {
        TDibSurface target = MarkedSurface(40, 30);
        TRenderParams params = Params(Downlight(), whole);
        // Set before Change runs, so that a case starts from a call that would succeed and departs
        // from it in one respect.
        params.Canvas = target.Dc();
        c.Change(params);
        EXPECT_EQ(RenderLight(params), c.Code) << c.Name;
        EXPECT_EQ(WhatIsPainted(target, whole), c.Painted) << c.Name;
    }
}

TEST(LightRender, OnePixelAndAStripTakeTheirPlaceInTheWholePicture) {
    const RECT whole{0, 0, 60, 40};
    TDibSurface full = MarkedSurface(60, 40);
    TRenderParams params = Params(Downlight(), whole);
    params.Canvas = full.Dc();
    ASSERT_EQ(RenderLight(params), 0);

    TDibSurface parts = MarkedSurface(60, 40);
    params.Canvas = parts.Dc();
    // ViewRect stays at the whole picture, so the drawn area changes but not the projection.
    params.DrawRect = {20, 3, 35, 40};
    ASSERT_EQ(RenderLight(params), 0);
    params.DrawRect = {30, 1, 31, 2};
    ASSERT_EQ(RenderLight(params), 0);
    const TPixelRows expected = full.Pixels();
    const TPixelRows got = parts.Pixels();
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            const bool drawn = (x >= 20 && x < 35 && y >= 3) || (x == 30 && y == 1);
            for (int channel = 0; channel < 3; ++channel) {
                const std::uint8_t value = got.Row(y)[4 * x + channel];
                // Equality is exact here, without the tolerance of one used against the formula: a
                // part must repeat the bytes of the whole picture, and pixels outside it must keep
                // the marker.
                ASSERT_EQ(value, drawn ? expected.Row(y)[4 * x + channel] : Marker) << x << "," << y;
            }
        }
    }
    // This area lies inside the strip and shows that the comparison above did not just match black
    // with black.
    EXPECT_EQ(WhatIsPainted(full, {25, 30, 35, 40}), TPainted::Light);
}

// Large enough that the rows are shared among workers.
TEST(LightRender, TheDrawnPictureIsTheFormulas) {
    const RECT whole{0, 0, 640, 400};
    for (const bool wall : {true, false}) {
        TDibSurface target = MarkedSurface(640, 400);
        TRenderParams params = Params(Downlight(), whole);
        params.Canvas = target.Dc();
        params.Wall = wall;
        params.SpotOffset = {100, 150};
        ASSERT_EQ(RenderLight(params), 0);
        TTestPixels reference(640, 400);
        // The reference takes its view from the same parameters, so offset, zoom and wall or fog
        // agree on both sides; one step of difference is left for rounding.
        RenderPixelsReference(params.Ies, PrepareRenderFrame(params.Ies, RenderViewOf(params)), reference.Buffer());
        const TPixelRows got = target.Pixels();
        int lit = 0;
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 640; ++x) {
                for (int channel = 0; channel < 3; ++channel) {
                    ASSERT_NEAR(got.Row(y)[4 * x + channel], reference.At(x, y)[channel], 1) << x << "," << y;
                }
                lit += reference.Red(x, y) > 0;
            }
        }
        // Asks for more than a quarter of the 256,000 pixels to be lit, so a nearly black picture
        // cannot pass.
        EXPECT_GT(lit, 640 * 100);
    }
}

TEST(LightRender, ParametersForTheCommandLine) {
    tIES ies = Downlight();
    // Seven angles for the seven planes that Downlight built. The 0-degree plane is now the
    // second, so PlaneIndex must be found by angle and come out as 1.
    ies.HAngles = {-15, 0, 15, 30, 45, 60, 75};
    TRenderParams params;
    MakeRenderParams(ies, {0, 0, 300, 200}, nullptr, nullptr, nullptr, nullptr, params);
    EXPECT_EQ(params.PlaneIndex, 1);
    EXPECT_EQ(params.Distance, DefaultDistance);
    EXPECT_EQ(params.Brightness, DefaultBrightness);
    EXPECT_EQ(params.Zoom, DefaultZoom);
    EXPECT_EQ(params.ZoomMax, DefaultZoomMax);
    EXPECT_EQ(params.FogFactor, DefaultFogFactor);
    EXPECT_EQ(params.Exposure, 1.0);
    EXPECT_EQ(params.ViewRect.right, 300);
    EXPECT_EQ(params.DrawRect.bottom, 200);
    EXPECT_TRUE(params.Wall);
    EXPECT_FALSE(params.Invert || params.Transparent);
    EXPECT_EQ(params.Canvas, nullptr);
    // A COLORREF holds blue, green and red from high byte to low: 195 * 65536 + 236 * 256 + 255 =
    // 12840191.
    EXPECT_EQ(LightColorToColor(params.LightColor), 12840191u);

    const TLightColor red{1, 0, 0};
    const std::int32_t distance = 30;
    const double exposure = 2.5;
    const POINT offset{7, -9};
    // params still holds the values of the first call, so this also shows that given arguments
    // replace them.
    MakeRenderParams(ies, {0, 0, 10, 10}, &red, &distance, &exposure, &offset, params);
    EXPECT_EQ(params.LightColor.G, 0);
    EXPECT_EQ(params.Distance, 30);
    EXPECT_EQ(params.Exposure, 2.5);
    EXPECT_EQ(params.SpotOffset.y, -9);
}

TEST(LightRender, ColourRoutines) {
    // The argument has red in the highest of its three bytes and a COLORREF has it in the lowest,
    // so the conversion swaps the two ends.
    EXPECT_EQ(RGBValueToColor(0xFF8001), RGB(0xFF, 0x80, 0x01));
    const TLightColor light = RGBValueToLightColor(0x3366FF);
    EXPECT_DOUBLE_EQ(light.R, 0x33 / 255.0);
    EXPECT_DOUBLE_EQ(light.B, 1.0);
    EXPECT_EQ(LightColorToColor(light), RGB(0x33, 0x66, 0xFF));
    // Channels are limited to 0..1 before scaling, and NaN becomes 0.
    EXPECT_EQ(LightColorToColor({2, -1, std::nan("")}), RGB(255, 0, 0));
    // The high bit marks the value as an index of a system colour, which is looked up and not read
    // as red, green and blue.
    EXPECT_EQ(LightColorToColor(ColorToLightColor(0x80000000u | COLOR_BTNFACE)), GetSysColor(COLOR_BTNFACE));
    // The third argument is the percentage of the second colour. Red is 255 * 0.25 = 63.75, cut to
    // 63, and blue is 255 - 200 * 0.25 = 205.
    EXPECT_EQ(BlendColors(RGB(0, 100, 255), RGB(255, 0, 55), 25), RGB(63, 75, 205));
    EXPECT_EQ(BlendColors(RGB(10, 20, 30), RGB(200, 200, 200), 0), RGB(10, 20, 30));
    // The percentage is not held to 100, which would give 200 in each channel. Red comes to 10 +
    // 190 * 5 = 960, and the channel is then limited to 255.
    EXPECT_EQ(BlendColors(RGB(10, 20, 30), RGB(200, 200, 200), 500), RGB(255, 255, 255));
}

} // namespace
