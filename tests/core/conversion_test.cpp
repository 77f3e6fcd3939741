/*
 * Checks the conversion of photometric records on grids built in memory, without touching a file.
 * MakeRecord fills a candela grid from a function of H and V, and FixIesData returns a converted
 * copy, or nothing when it refuses, and reports through a TexportResults. Expected candela values
 * come from calling the same function at the angle the converted cell stands for.
 */
#include "grid_fixtures.h"

#include "core/conversion.h"

#include <gtest/gtest.h>

namespace {

// A type B beam whose intensity tells its direction: it falls off differently along H and V.
double Beam(double h, double v) {
    // The two sign terms make opposite directions differ, so a plane taken from the wrong side is
    // noticed: Beam(30, 0) is 911 and Beam(-30, 0) is 910, while Beam(0, 30) is 792 and Beam(0,
    // -30) is 790.
    return 1000 - 3 * std::abs(h) - 7 * std::abs(v) + (h > 0 ? 1 : 0) + (v > 0 ? 2 : 0);
}

TEST(Conversion, InterpolatesWithAStepInTheLastIntervalAndZeroOutside) {
    // The candela values are 0, 20, 40 and 60. Angle 5 is interpolated to 10, but 25 lies in the
    // last interval and takes its end value 60, not the linear 50.
    const TiesData data = MakeRecord(1, {0, 10, 20, 30}, {0}, [](double, double v) { return v * 2; });
    EXPECT_DOUBLE_EQ(InterpAlongV(data.Ies, 0, 5), 10);
    EXPECT_DOUBLE_EQ(InterpAlongV(data.Ies, 0, 20), 40);
    EXPECT_DOUBLE_EQ(InterpAlongV(data.Ies, 0, 25), 60);
    EXPECT_DOUBLE_EQ(InterpAlongV(data.Ies, 0, 31), 0);
    EXPECT_DOUBLE_EQ(InterpAlongV(data.Ies, 0, -1), 0);
    EXPECT_DOUBLE_EQ(InterpAlongV(data.Ies, 3, 10), 0);
}

TEST(Conversion, RotatesToAFirstPlaneOfZero) {
    const TiesData source = MakeRecord(1, Angles(0, 90, 45), Angles(22.5, 202.5, 15), Beam);
    TexportResults results;
    const std::optional<TiesData> copy = FixIesData(source, L"t_R.ies", results);
    ASSERT_TRUE(copy);
    // Subtracting the first plane, 22.5, from each angle turns 22.5 to 202.5 into 0 to 180; the
    // candela rows keep their order.
    EXPECT_EQ(copy->Ies.HAngles, Angles(0, 180, 15));
    EXPECT_EQ(copy->Ies.Candela, source.Ies.Candela);
    EXPECT_EQ(results.Title, L"Rotate planeH from 22 to 0");
    EXPECT_EQ(results.Verb, L"rotated to Zero");
    EXPECT_EQ(results.Target, L"t_R.ies");
    EXPECT_EQ(results.Result.ErrorCode, 0);
    EXPECT_EQ(source.Ies.HAngles.front(), 22.5);
}

TEST(Conversion, TypeBBecomesTwoThreeOrFourCPlanes) {
    struct TCase {
        TValues V, H;
        std::size_t Planes;
    };
    // Negative V angles supply C180. The fourth plane, C270, is expected just where both V and H
    // reach below zero.
    const TCase cases[] = {
        {Angles(-90, 90, 5), Angles(-90, 90, 5), 4},
        {Angles(0, 90, 5), Angles(-90, 90, 5), 2},
        {Angles(-90, 90, 5), Angles(0, 90, 5), 3},
    };
    for (const TCase& test : cases) {
        const TiesData source = MakeRecord(2, test.V, test.H, Beam);
        TexportResults results;
        const std::optional<TiesData> copy = FixIesData(source, L"t_C.ies", results);
        ASSERT_TRUE(copy);
        const tIES& c = copy->Ies;
        EXPECT_EQ(c.PhotType, 1);
        EXPECT_EQ(c.HAngles.size(), test.Planes);
        EXPECT_EQ(c.VAngles, Angles(0, test.V.back(), 5));
        // C0 is the plane H = 0 at V = g; C90 the row V = 0 at H = g; C180 and C270 their other sides.
        EXPECT_DOUBLE_EQ(c.Candela[0][6], Beam(0, 30));
        // With steps of 5 from 0, index 6 is the angle 30.
        EXPECT_DOUBLE_EQ(c.Candela[1][6], Beam(30, 0));
        if (test.Planes >= 3) {
            EXPECT_DOUBLE_EQ(c.Candela[2][6], Beam(0, -30));
        }
        if (test.Planes == 4) {
            EXPECT_DOUBLE_EQ(c.Candela[3][6], Beam(-30, 0));
        }
        EXPECT_EQ(results.Title, L"IES TypeB to typeC");
        EXPECT_EQ(source.Ies.PhotType, 2);
    }
}

TEST(Conversion, TypeBWithoutAnAxisAngleIsInterpolatedOrRefused) {
    const TiesData offAxis = MakeRecord(2, Angles(-87.5, 87.5, 5), Angles(-87.5, 87.5, 5), Beam);
    TexportResults results;
    const std::optional<TiesData> copy = FixIesData(offAxis, L"t.ies", results);
    ASSERT_TRUE(copy);
    // No source angle is 0 here, so the first converted angle has to be made by interpolation. Its
    // four neighbours are 975, 976, 977 and 978, with the mean 976.5.
    EXPECT_EQ(copy->Ies.VAngles.front(), 0);
    // Between -2.5 and 2.5 on both axes: the mean of the four values around the axis.
    EXPECT_DOUBLE_EQ(copy->Ies.Candela[0][0],
                     (Beam(-2.5, -2.5) + Beam(2.5, -2.5) + Beam(-2.5, 2.5) + Beam(2.5, 2.5)) / 4);

    // V starts at 10, so no pair of angles encloses the axis and there is nothing to interpolate
    // from.
    const TiesData oneSide = MakeRecord(2, Angles(10, 90, 5), Angles(-90, 90, 5), Beam);
    EXPECT_FALSE(FixIesData(oneSide, L"t.ies", results));
    EXPECT_EQ(results.Result.ErrorCode, 1602);
}

} // namespace
