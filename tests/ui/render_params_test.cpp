#include "core/photometry.h"
#include "ui/render_params.h"

#include <gtest/gtest.h>

namespace {

struct TNumbers {
    bool Wall;
    bool Invert;
    int Distance, Brightness, Zoom, ZoomMax, Fog;
};

TNumbers NumbersOf(const TRenderParams& p) {
    return {p.Wall, p.Invert, p.Distance, p.Brightness, p.Zoom, p.ZoomMax, p.FogFactor};
}

void ExpectNumbers(const TRenderParams& p, const TNumbers& want) {
    const TNumbers got = NumbersOf(p);
    EXPECT_EQ(got.Wall, want.Wall);
    EXPECT_EQ(got.Invert, want.Invert);
    EXPECT_EQ(got.Distance, want.Distance);
    EXPECT_EQ(got.Brightness, want.Brightness);
    EXPECT_EQ(got.Zoom, want.Zoom);
    EXPECT_EQ(got.ZoomMax, want.ZoomMax);
    EXPECT_EQ(got.Fog, want.Fog);
}

TEST(RenderParams, EachModeTakesTheWindowOrTheSharedDefaults) {
    // A window whose every setting differs from the defaults: fog, back half, other sliders.
    TRenderWindowSettings window;
    window.WallDown = false;
    window.FrontDown = false;
    window.Distance = 20;
    window.Brightness = 70;
    window.Zoom = 30;
    window.ZoomMax = 90;
    window.FogFactor = 9;
    window.LightColor = {0.5, 0.25, 1.0};

    const struct {
        std::uint8_t Mode;
        TNumbers Want;
    } cases[] = {
        {0, {false, true, 20, 70, 30, 90, 9}},
        {1, {true, false, 8, 40, 50, 100, 4}},
        {2, {false, true, 8, 40, 50, 100, 4}},
    };
    tIES ies;
    ies.Invalid = false;
    ies.Watts = 42;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Mode));
        TRenderParams p;
        p.Reserved = 7;
        p.Exposure = 3;
        FillRenderParams(ies, nullptr, RECT{1, 2, 3, 4}, RECT{0, 0, 5, 6}, POINT{7, 8}, 3, true, c.Mode, window, p);
        ExpectNumbers(p, c.Want);
        EXPECT_EQ(p.Ies.Watts, 42);
        EXPECT_EQ(p.DrawRect.right, 3);
        EXPECT_EQ(p.ViewRect.bottom, 6);
        EXPECT_EQ(p.SpotOffset.x, 7);
        EXPECT_EQ(p.PlaneIndex, 3);
        EXPECT_TRUE(p.Transparent);
        EXPECT_EQ(p.Reserved, 0);
        EXPECT_EQ(p.Exposure, 1.0);
        EXPECT_EQ(p.LightColor.G, 0.25) << "the window's colour in every mode";
    }
}

TEST(RenderParams, AThumbnailIsTheWholeSquareOnTheZeroPlaneWithTheWindowsDefaults) {
    TiesData data = CreateIesData(L"a.ies");
    data.Ies.Invalid = false;
    data.Ies.NumH = 3;
    data.Ies.HAngles = {-90, 0, 90};
    TRenderParams p;
    GetThumbRenderParams(nullptr, 100, 80, data, 0, TRenderWindowSettings{}, p);
    EXPECT_EQ(p.DrawRect.left, 0);
    EXPECT_EQ(p.DrawRect.right, 100);
    EXPECT_EQ(p.DrawRect.bottom, 80);
    EXPECT_EQ(p.ViewRect.right, 100);
    EXPECT_EQ(p.ViewRect.bottom, 80);
    EXPECT_EQ(p.SpotOffset.x, 0);
    EXPECT_EQ(p.SpotOffset.y, 0);
    EXPECT_EQ(p.PlaneIndex, 1);
    EXPECT_FALSE(p.Transparent);
    // The window's own defaults before its settings are read: a front wall at the shared numbers.
    ExpectNumbers(p, {true, false, 8, 40, 50, 100, 4});
    EXPECT_EQ(p.LightColor.R, DefaultLightColor.R);
    EXPECT_EQ(p.LightColor.B, DefaultLightColor.B);
}

} // namespace
