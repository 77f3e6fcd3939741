/*
 * Checks the arithmetic that turns a candela table into pixels: folding an angle into the planes a
 * table holds, finding it between two listed angles, interpolating, and applying the distance law
 * and the tone curve. PrepareRenderFrame combines table and view into a frame, which RenderPixels
 * and PlaneAngle then take together with the same table. Expected values come from formulas
 * written out here, from tables whose intensity names the plane it came from, and from
 * RenderPixelsReference, which the fast routine must match within one step per byte.
 */
#include "light_tables.h"

#include "core/ldt_writer.h"
#include "core/photometric_loader.h"
#include "pictures/compute/light_render_math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <random>

namespace {

using std::numbers::pi;

// With the same intensity in every direction, differences between pixels come from distance and
// angle of incidence alone.
const auto Even = [](double, double) { return 1000.0; };

// One geometry unit a pixel: a 100-pixel view at zoom 51 of 100, the luminaire 8 units in front of the wall at pixel
// (50, 50). Brightness 10 keeps the tone curve off its ceiling: D = 1, D2k = 1000, K = 210 / pi.
TRenderView UnitView(bool wall) {
    TRenderView view;
    view.DrawRect = view.ViewRect = {0, 0, 100, 100};
    view.Wall = wall;
    view.Zoom = 51;
    view.ZoomMax = 100;
    view.Distance = 8;
    view.FogFactor = 1;
    view.Brightness = 10;
    // Without a chosen plane the table is not rotated.
    view.PlaneIndex = -1;
    return view;
}

// The tone curve written out: a channel share c of illuminance E on a table whose maximum is Imax.
int ExpectedChannel(double e, double imax, double share) {
    // The curve climbs towards k = 66.8 without reaching it. Straight in front of the luminaire,
    // with a table maximum of 1000, E = 1000 / 64 = 15.625, so the red channel is 66.8 * 15.625 /
    // 16.625 = 62.8, rounded to 63.
    const double k = 210 / pi;
    const double t = e * 1000 / imax * share;
    return static_cast<int>(std::min(255.0, std::nearbyint(k * t / (t + 1))));
}

TTestPixels Render(const tIES& ies, const TRenderView& view) {
    // The buffer takes its size from DrawRect, not from ViewRect, since DrawRect is the part that
    // is drawn.
    TTestPixels pixels(view.DrawRect.Right - view.DrawRect.Left, view.DrawRect.Bottom - view.DrawRect.Top);
    RenderPixels(ies, PrepareRenderFrame(ies, view), pixels.Buffer(), 1);
    return pixels;
}

TEST(LightRenderMath, WallAndFogFollowTheirLaws) {
    const tIES ies = LightTable(1, Angles(0, 180, 5), {0}, Even);
    // Pixels whose distance from the luminaire is a whole number: X, Y and h = 8 in geometry units.
    struct TSpot {
        int X, Y;
        double D;
    };
    // The distances come out whole because of 6, 8, 10 and 8, 15, 17; for 12 and 9 the sum is 144
    // + 81 + 64 = 289 = 17 * 17.
    const TSpot spots[] = {{0, 0, 8}, {6, 0, 10}, {0, 6, 10}, {15, 0, 17}, {0, -15, 17}, {12, 9, 17}, {-12, -9, 17}};
    for (const bool wall : {true, false}) {
        const TTestPixels pixels = Render(ies, UnitView(wall));
        for (const TSpot& spot : spots) {
            // On the wall the inverse square is multiplied by the cosine of incidence, 8 / D,
            // which gives the cube; fog has no surface to tilt and keeps the square. At D = 10
            // that makes 8 against 10.
            const double e = wall ? 1000 * 8 / std::pow(spot.D, 3) : 1000 / (spot.D * spot.D);
            const std::uint8_t* pixel = pixels.At(50 + spot.X, 50 + spot.Y);
            // Bytes lie in the order blue, green, red. The shares 236 / 255 and 195 / 255 belong
            // to the light colour that UnitView leaves at its default.
            EXPECT_NEAR(pixel[2], ExpectedChannel(e, 1000, 1.0), 1) << wall << " " << spot.X << "," << spot.Y;
            EXPECT_NEAR(pixel[1], ExpectedChannel(e, 1000, 236 / 255.0), 1);
            EXPECT_NEAR(pixel[0], ExpectedChannel(e, 1000, 195 / 255.0), 1);
            EXPECT_EQ(pixel[3], 0);
        }
    }
}

TEST(LightRenderMath, TheBrightestPixelFacesTheLuminaireWhereverTheSpotIs) {
    const tIES ies = LightTable(1, Angles(0, 180, 5), {0}, Even);
    TRenderView view = UnitView(true);
    view.SpotX = 3;
    view.SpotY = -2;
    const TTestPixels pixels = Render(ies, view);
    // The spot offset moves the bright point the other way: 50 - 3 = 47 and 50 + 2 = 52.
    const int peak = pixels.Red(47, 52);
    EXPECT_EQ(peak, ExpectedChannel(1000.0 / 64, 1000, 1.0));
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            ASSERT_LE(pixels.Red(x, y), peak) << x << "," << y;
        }
    }
    // Direct neighbours may round to the peak's own value (62.7 and 62.8 both give 63), so the
    // strict comparison is made five pixels out, where the channel has dropped to about 60.
    for (const auto& [dx, dy] : {std::pair{5, 0}, {-5, 0}, {0, 5}, {0, -5}}) {
        EXPECT_LT(pixels.Red(47 + dx, 52 + dy), peak);
    }
}

TEST(LightRenderMath, LightEndsWhereTheVerticalAnglesEndAndNegativeCandelaIsBlack) {
    const TTestPixels downlight = Render(LightTable(1, Angles(0, 90, 5), {0}, Even), UnitView(true));
    // Rows count downwards and vertical angle 0 points down, so row 56 lies below the luminaire
    // and within the table's 90 degrees.
    EXPECT_GT(downlight.Red(50, 56), 0);
    EXPECT_EQ(downlight.Red(50, 44), 0); // above the luminaire: beyond 90 degrees

    // Negative below 40 degrees: far down the wall, near the luminaire's own column, every angle is below 35.
    const tIES mixed = LightTable(1, Angles(0, 180, 5), {0, 90}, [](double, double v) { return v < 40 ? -500 : 800; });
    for (const bool wall : {true, false}) {
        const TTestPixels pixels = Render(mixed, UnitView(wall));
        EXPECT_GT(pixels.Red(50, 55), 0);
        // The widest angle in this block is at row 80, ten columns aside: atan(sqrt(100 + 64) /
        // 30) = 23 degrees. The limit is 35 and not 40 because between those two table angles -500
        // is interpolated towards 800.
        for (int y = 80; y < 100; ++y) {
            for (int x = 40; x <= 60; ++x) {
                const std::uint8_t* pixel = pixels.At(x, y);
                ASSERT_EQ(pixel[0] | pixel[1] | pixel[2], 0) << x << "," << y;
            }
        }
    }
    // A table without a positive value reports zero instead of its true maximum of -3, so a caller
    // gets no negative number to scale by.
    EXPECT_EQ(TableMaximum(LightTable(1, {0, 90}, {0}, [](double, double) { return -3.0; })), 0.0);
}

TEST(LightRenderMath, FoldMirrorsIntoTheTablesRangeAndEndsForAnyAngle) {
    struct TCase {
        int Limit;
        bool From90;
        double Angle;
        double Expected;
    };
    // From90 marks a half that runs from 90 to 270 and is mirrored about that axis: 30 becomes 180
    // - 30 = 150, and 300 becomes 540 - 300 = 240. With a limit of 90, -100 is first 260 after a
    // full turn and then 260 - 180 = 80.
    const TCase cases[] = {
        {90, false, 10, 10},    {90, false, 170, 10},   {90, false, 190, 10},   {90, false, 350, 10},
        {90, false, -100, 80},  {180, false, 190, 170}, {180, false, 350, 10},  {180, false, 540, 180},
        {270, true, 30, 150},   {270, true, 180, 180},  {270, true, 300, 240},  {270, false, 300, 300},
        {360, false, -10, 350}, {360, false, 370, 10},  {360, false, -710, 10},
    };
    for (const TCase& c : cases) {
        EXPECT_NEAR(Fold(c.Limit, c.From90, c.Angle), c.Expected, 1e-9) << c.Limit << " " << c.Angle;
    }
    const double inf = std::numeric_limits<double>::infinity();
    for (const int limit : {90, 180, 270, 360}) {
        // Subtracting 360 from 1e300 leaves it unchanged, so a reduction by repeated subtraction
        // would not end on such values.
        for (const double huge : {1e300, -1e308, 1e17 + 3, std::numeric_limits<double>::max()}) {
            const double folded = Fold(limit, limit == 270, huge);
            EXPECT_GE(folded, 0);
            EXPECT_LE(folded, limit) << limit << " " << huge;
        }
        // NaN and infinity have no place on the circle, so NaN comes out and not some arbitrary
        // plane.
        EXPECT_TRUE(std::isnan(Fold(limit, true, std::nan(""))));
        EXPECT_TRUE(std::isnan(Fold(limit, false, -inf)));
    }
}

TEST(LightRenderMath, LocatingAnAngle) {
    // The zeros after 90 break the ascending order and count as padding: 95 is reported as beyond
    // the last angle, which is 90.
    const TValues padded{0, 45, 90, 0, 0};
    struct TCase {
        double Angle;
        int Index;
        bool Exact;
    };
    // Where Exact is false and the index is not negative, Index is the upper neighbour: 30 lies
    // between 0 and 45 and gives 1. The negative values tell the misses apart: -1 below the first
    // angle and for NaN, -2 beyond the last angle.
    for (const TCase& c : {TCase{-1, -1, true},
                           {0, 0, true},
                           {30, 1, false},
                           {90, 2, true},
                           {95, -2, false},
                           {std::nan(""), -1, true}}) {
        const TAngleSpot spot = LocateAngle(padded, c.Angle);
        EXPECT_EQ(spot.Index, c.Index) << c.Angle;
        EXPECT_EQ(spot.Exact, c.Exact) << c.Angle;
    }
}

TEST(LightRenderMath, SymmetricTablesUnfold) {
    // The intensity tells the plane: 100 + its angle, so interpolation between planes is linear in the angle.
    const auto byPlane = [](double h, double) { return 100 + h; };
    const double angles[] = {2, 10, 170, 190, 350, 355};
    struct TCase {
        const char* Name;
        TValues Planes;
        double Expected[6];
    };
    // Past the last plane the interpolation runs on to the first: for 0..330 at 350 it gives 430 -
    // 330 * 20 / 30 = 210. For 5..355 the gap reaches from 355 to 365, so 2 counts as 362 and
    // gives 455 - 350 * 0.7 = 210.
    const TCase cases[] = {
        {"0..90", Angles(0, 90, 30), {102, 110, 110, 110, 110, 105}},
        {"0..180", Angles(0, 180, 30), {102, 110, 270, 270, 110, 105}},
        {"90..270", Angles(90, 270, 30), {278, 270, 270, 290, 290, 285}},
        // From the last plane to plane 0 taken at 360.
        {"0..350", Angles(0, 350, 10), {102, 110, 270, 290, 450, 275}},
        {"0..330", Angles(0, 330, 30), {102, 110, 270, 290, 210, 155}},
        // Across the gap from 355 to 5 + 360, on both sides of 0.
        {"5..355", Angles(5, 355, 10), {210, 110, 270, 290, 450, 455}},
        {"one plane", {0}, {100, 100, 100, 100, 100, 100}},
    };
    for (const TCase& c : cases) {
        const tIES ies = LightTable(1, Angles(0, 180, 10), c.Planes, byPlane);
        TRenderView view;
        view.PlaneIndex = -1; // no rotation
        TRenderFrame frame = PrepareRenderFrame(ies, view);
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(IntensityAt(ies, 30, PlaneAngle(ies, frame, angles[i])), c.Expected[i], 1e-9)
                << c.Name << " at " << angles[i];
        }
        // The back half is the front half turned by 180 degrees.
        frame.Invert = true;
        // 170 + 180 = 350, hence the expected value of the fifth angle.
        EXPECT_NEAR(IntensityAt(ies, 30, PlaneAngle(ies, frame, 170)), c.Expected[4], 1e-9) << c.Name;
    }
}

// A half or a quarter of type C planes stands for the whole circle by one rule: the render shows in every direction
// the light that the same table has once written to EULUMDAT and read back, whatever angle its planes start at.
TEST(LightRenderMath, HalvesAndQuartersUnfoldAsTheirEulumdatFilesDo) {
    // Different in every plane, so that a plane taken for its mirror image shows.
    const auto byPlane = [](double h, double v) { return 100 + std::fmod(h + 360, 360) + v / 4; };
    struct TCase {
        const char* Name;
        TValues Planes;
        int Isym;
    };
    const TCase cases[] = {
        {"half 0..180", Angles(0, 180, 15), 2},   {"half 90..270", Angles(90, 270, 15), 3},
        {"half -90..90", Angles(-90, 90, 15), 3}, {"half 180..360", Angles(180, 360, 15), 2},
        {"quarter 0..90", Angles(0, 90, 15), 4},  {"quarter 90..180", Angles(90, 180, 15), 4},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TiesData source = CreateIesData(L"t.ies");
        source.Info = {"", "t.ies", "", "", "", "", "", "", "*"};
        source.Ies = LightTable(1, Angles(0, 90, 10), c.Planes, byPlane);
        const std::optional<TLdtLayout> layout = PlanLdtLayout(source.Ies);
        // The layout is dereferenced from here on, so the test has to stop if none was planned.
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->Isym, c.Isym);
        TiesData ldt = CreateIesData(L"t.ldt");
        LoadPhotometricText(ldt, "t.ldt", LdtFileText(source, *layout, L"t.ldt", 1000, 500), false);
        ASSERT_FALSE(ldt.Ies.Invalid) << ldt.Info[0];

        TRenderView view;
        view.PlaneIndex = -1; // no rotation
        const TRenderFrame fromSource = PrepareRenderFrame(source.Ies, view);
        const TRenderFrame fromLdt = PrepareRenderFrame(ldt.Ies, view);
        // The source planes lie 15 degrees apart, so steps of 7.5 land on planes and on the
        // midpoints between them.
        for (double angle = 0; angle < 360; angle += 7.5) {
            const double there = IntensityAt(source.Ies, 30, PlaneAngle(source.Ies, fromSource, angle));
            // Intensities read back are on the file's own scale until FluxMult is applied; the
            // tolerance below leaves room for numbers that went through text.
            const double back = IntensityAt(ldt.Ies, 30, PlaneAngle(ldt.Ies, fromLdt, angle)) * ldt.Ies.FluxMult;
            EXPECT_NEAR(back, there, 0.01) << "at " << angle;
        }
    }
}

TEST(LightRenderMath, TypeBInvertedIsTheMirrorImage) {
    // One side of a type B table, brighter towards positive vertical angles.
    const tIES ies =
        LightTable(2, Angles(-90, 90, 10), Angles(0, 90, 15), [](double h, double v) { return 600 + 5 * v - h; });
    TRenderView view = UnitView(true);
    const TTestPixels front = Render(ies, view);
    view.Invert = true;
    const TTestPixels back = Render(ies, view);
    int lit = 0;
    for (int y = 0; y < 100; ++y) {
        // The mirror axis is column 50, so x goes to 100 - x. Column 0 would need column 100,
        // which lies outside the buffer.
        for (int x = 1; x < 100; ++x) {
            ASSERT_NEAR(front.Red(x, y), back.Red(100 - x, y), 1) << x << "," << y;
            lit += front.Red(x, y) > 0;
        }
    }
    // Two black pictures would also pass as mror images, and so would a picture that is symmetric
    // in itself; these two checks rule both out.
    EXPECT_GT(lit, 1000);
    EXPECT_GT(front.Red(60, 60), front.Red(40, 60));
}

// Tables of every symmetry, and lists that no file should hold, rendered both ways.
TEST(LightRenderMath, TheFastRoutineMatchesTheFormula) {
    // The last three lists go beyond a full circle, lose their order or repeat an angle. A
    // repeated angle makes an interval of width zero, by which interpolation must not divide.
    const TValues planesC[] = {{0},
                               Angles(0, 90, 15),
                               Angles(0, 180, 22.5),
                               Angles(90, 270, 30),
                               Angles(0, 350, 10),
                               Angles(5, 355, 10),
                               Angles(0, 360, 15),
                               {0, 90, 400},
                               {40, 10, 90},
                               {0, 0, 90, 90}};
    const TValues planesB[] = {Angles(-90, 90, 15), Angles(0, 90, 30), {0}, {-1e300, 1e300}};
    const TValues verticals[] = {Angles(0, 180, 5),   Angles(0, 90, 2.5), {0, 10, 35, 90, 91, 180},
                                 Angles(-90, 90, 10), {90, 45, 0},        {0, 0, 45, 45, 90},
                                 {0, 1e300},          {0, 90, 0, 0},      {std::nan(""), 90}};
    // The fixed seed repeats the same tables on each run with the same standard library; the
    // distributions may give other numbers with another one.
    std::mt19937 random(7);
    const auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
    const auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    long lit = 0;
    for (int round = 0; round < 120; ++round) {
        const int type = round % 3 == 2 ? 2 : 1;
        const TValues& planes = type == 1 ? planesC[pick(std::size(planesC))] : planesB[pick(std::size(planesB))];
        // Now and then intensities near the largest double, which no step may overflow.
        const double magnitude = round % 7 == 6 ? 1e305 : 1.0;
        // The largest value, 1000 * 1e305 = 1e308, still fits below the double limit of about
        // 1.8e308, but the sum of two such values need not.
        tIES ies = LightTable(type, verticals[pick(std::size(verticals))], planes,
                              [&](double, double) { return uniform(-200, 1000) * magnitude; });
        TRenderView view;
        view.DrawRect = view.ViewRect = {0, 0, 64, 48};
        if (round % 5 == 4) {
            // ViewRect keeps the whole picture, so the projection stays as it was while the
            // buffers shrink to 40 by 34 pixels.
            view.DrawRect = {10, 6, 50, 40}; // a strip of the whole picture
        }
        view.Wall = pick(2) == 0;
        view.Invert = pick(2) == 0;
        view.Zoom = 1 + pick(100);
        view.SpotX = pick(81) - 40;
        view.SpotY = pick(81) - 40;
        view.Distance = 1 + pick(100);
        view.Brightness = 1 + pick(100);
        // Runs from -1 to the number of planes, which is one past the last valid index.
        view.PlaneIndex = pick(static_cast<int>(planes.size()) + 2) - 1;
        const TRenderFrame frame = PrepareRenderFrame(ies, view);
        const int width = view.DrawRect.Right - view.DrawRect.Left;
        const int height = view.DrawRect.Bottom - view.DrawRect.Top;
        TTestPixels fast(width, height);
        TTestPixels reference(width, height);
        // The last argument goes from 1 to 4 while the reference has no such argument: the pixels
        // must not depend on it.
        RenderPixels(ies, frame, fast.Buffer(), 1 + round % 4);
        RenderPixelsReference(ies, frame, reference.Buffer());
        for (std::size_t i = 0; i < fast.Bytes.size(); ++i) {
            ASSERT_LE(std::abs(fast.Bytes[i] - reference.Bytes[i]), 1) << "round " << round << " byte " << i;
            lit += fast.Bytes[i] != 0;
        }
        // The table is built afresh in each round, so nothing done to it here reaches the next
        // one.
        FuzzRenderPixels(ies);
    }
    // Keeps the comparison from passing on black pictures alone.
    EXPECT_GT(lit, 100000);
}

} // namespace
