/*
 * Checks CalcLuminousFlux against totals that can be worked out by hand for simple distributions.
 * MakeRecord samples an intensity function on a chosen grid, and the flux of that table has to
 * match the integral over the sphere, or over its lower half when the last argument is true.
 */
#include "grid_fixtures.h"

#include "core/flux.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

const auto Even = [](double, double) { return 100.0; };

TEST(Flux, AnEvenSourceGivesFourPiTimesItsIntensity) {
    for (const TValues& planes :
         {TValues{0}, TValues{0, 90, 180, 270}, Angles(0, 90, 15), Angles(0, 180, 15), Angles(0, 360, 10)}) {
        const TiesData data = MakeRecord(1, Angles(0, 180, 5), planes, Even);
        EXPECT_NEAR(CalcLuminousFlux(data.Ies, true, false), 4 * pi * 100, 4 * pi * 100 * 2e-3) << planes.size();
        // The lower half is a hemisphere exactly, whether or not an angle lies on the horizon.
        EXPECT_NEAR(CalcLuminousFlux(data.Ies, true, true), 2 * pi * 100, 2 * pi * 100 * 2e-3);
    }
    const TiesData uneven = MakeRecord(1, {0, 30, 60, 85, 95, 120, 150, 180}, {0}, Even);
    EXPECT_NEAR(CalcLuminousFlux(uneven.Ies, true, true) / CalcLuminousFlux(uneven.Ies, true, false), 0.5, 0.01);
}

TEST(Flux, ACosineDownlightGivesPiTimesItsPeak) {
    // The cosine integrated over the lower hemisphere gives pi, so a peak of 1000 cd yields about
    // 3141.6 lm.
    const auto cosine = [](double, double v) { return v <= 90 ? 1000 * std::cos(v * pi / 180) : 0.0; };
    const TiesData data = MakeRecord(1, Angles(0, 90, 1), {0}, cosine);
    EXPECT_NEAR(CalcLuminousFlux(data.Ies, true, false), pi * 1000, 1);
    // The table starts at the horizon, so its 90 degree row must add nothing to the lower half.
    const TiesData uplight = MakeRecord(1, Angles(90, 180, 5), {0}, Even);
    EXPECT_EQ(CalcLuminousFlux(uplight.Ies, true, true), 0);
}

TEST(Flux, MultiplierLampsAndTypes) {
    TiesData data = MakeRecord(1, Angles(0, 180, 5), {0}, Even);
    data.Ies.FluxMult = 2;
    data.Ies.Lamps = 3;
    const double whole = CalcLuminousFlux(data.Ies, true, false);
    EXPECT_NEAR(whole, 8 * pi * 100, 2);
    // With false the flux is that of one of the 3 lamps: 2513.3 / 3 = 837.8.
    EXPECT_NEAR(CalcLuminousFlux(data.Ies, false, false), whole / 3, 1e-9);
    for (const int type : {0, 4}) {
        data.Ies.PhotType = static_cast<std::uint16_t>(type);
        EXPECT_EQ(CalcLuminousFlux(data.Ies, true, false), 0);
    }
    // A single vertical angle spans no solid angle.
    EXPECT_EQ(CalcLuminousFlux(MakeRecord(1, {0}, {0}, Even).Ies, true, false), 0);
}

TEST(Flux, TypeBDoublesOnlyATableOfOneSide) {
    const TiesData both = MakeRecord(2, Angles(-90, 90, 5), Angles(-90, 90, 5), Even);
    EXPECT_NEAR(CalcLuminousFlux(both.Ies, true, false), 2 * pi * 100, 2);
    // One side holds 314.2 lm and is doubled to 628.3. The table from -45 to 45 below also holds
    // 314.2 lm, but it has both sides and must not be doubled.
    const TiesData half = MakeRecord(2, Angles(-90, 90, 5), Angles(0, 90, 5), Even);
    EXPECT_NEAR(CalcLuminousFlux(half.Ies, true, false), 2 * pi * 100, 2);
    const TiesData middle = MakeRecord(2, Angles(-90, 90, 5), Angles(-45, 45, 5), Even);
    EXPECT_NEAR(CalcLuminousFlux(middle.Ies, true, false), pi * 100, 1);
}

} // namespace
