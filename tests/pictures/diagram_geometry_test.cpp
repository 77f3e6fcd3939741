#include "core/photometry.h"
#include "pictures/compute/beam_shape.h"
#include "pictures/compute/diagram_geometry.h"
#include "support/light_grid.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

TEST(DiagramGeometry, RoundDivRoundsHalvesUp) {
    EXPECT_EQ(RoundDiv(5, 2), 3u);
    EXPECT_EQ(RoundDiv(4, 3), 1u);
    EXPECT_EQ(RoundDiv(0, 7), 0u);
    EXPECT_EQ(RoundDiv(2400, 326), 7u);
    EXPECT_THROW(RoundDiv(1, 0), std::domain_error);
    EXPECT_EQ(Scaled(-11, {1200, 326, 4}), -40);
    // Every scaled length of a picture, a divisor included for the half steps (a pen of 3/2, a font of 5/2).
    struct TCase {
        std::int32_t Length;
        TPictureScale Scale;
        std::int32_t Divisor;
        std::int32_t Expected;
    };
    for (const TCase& c : {TCase{3, {300, 326, 1}, 2, 1},
                           {3, {1200, 326, 4}, 2, 6},
                           {-55, {1200, 326, 4}, 2, -101},
                           {2, {4, 1, 4}, 1, 8},
                           {0, {7, 3, 1}, 2, 0},
                           {2147483647, {2, 1, 1}, 1, 2147483647}}) {
        EXPECT_EQ(Scaled(c.Length, c.Scale, c.Divisor), c.Expected) << c.Length << " / " << c.Divisor;
    }
    EXPECT_THROW(Scaled(1, {1, 1, 1}, 0), std::domain_error);
    // Rounding to pixels: halves to even, NaN to 0, and nothing beyond what a drawing call takes.
    for (const auto& [value, expected] :
         {std::pair{2.5, 2}, {3.5, 4}, {-2.5, -2}, {std::nan(""), 0}, {1e300, 100000000}}) {
        EXPECT_EQ(Nearest(value), expected) << value;
    }
}

TEST(DiagramGeometry, PolarPointsLieWhereTheAnglesPoint) {
    const TPolarFrame frame{150, 150, 140, 100, 200};
    EXPECT_EQ(PolarPoint(frame, 200, 0), (TPicturePoint{150, 250}));   // nadir
    EXPECT_EQ(PolarPoint(frame, 200, 90), (TPicturePoint{290, 150}));  // right
    EXPECT_EQ(PolarPoint(frame, 100, 180), (TPicturePoint{150, 100})); // zenith, half way
    EXPECT_EQ(PolarPoint(frame, 200, -90), (TPicturePoint{10, 150}));
    // A downlight closes through the centre; the opposite plane comes back on the left.
    const TValues opposite{200, 50, 0};
    const Tarrpoints points = PlanePairPoints(frame, {0, 45, 90}, {200, 100, 0}, &opposite);
    ASSERT_EQ(points.size(), 7u);
    EXPECT_EQ(points[3], (TPicturePoint{150, 150}));
    EXPECT_EQ(points[5].X, 2 * 150 - PolarPoint(frame, 50, 45).X);
}

TEST(DiagramGeometry, ClosedCurvesAndTheirSpline) {
    const Tarrpoints square{{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_EQ(ClosedCurve(square, false), (Tarrpoints{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));
    const Tarrpoints smooth = ClosedCurve(square, true);
    ASSERT_EQ(smooth.size(), 6u * 4 + 2);
    // The spline passes through every point it was given.
    for (const TPicturePoint& corner : square) {
        EXPECT_NE(std::find(smooth.begin(), smooth.end(), corner), smooth.end());
    }
    EXPECT_EQ(ClosedCurve({{3, 4}, {3, 4}}, true), (Tarrpoints{{3, 4}}));
}

TEST(DiagramGeometry, RingsComeAtRoundSteps) {
    struct TCase {
        double Maximum, Step;
        int Count;
    };
    const TCase cases[] = {
        {1234, 200, 6}, {250, 50, 5}, {8, 1, 8}, {1.2, 0.2, 6}, {0.0042, 0.001, 4}, {7e13, 1e13, 7}, {1e300, 2e299, 5},
    };
    for (const TCase& test : cases) {
        const TRingScale rings = ChooseRings(test.Maximum);
        EXPECT_DOUBLE_EQ(rings.Step, test.Step) << test.Maximum;
        EXPECT_EQ(rings.Count, test.Count) << test.Maximum;
    }
    EXPECT_EQ(ChooseRings(0).Count, 0);
    EXPECT_EQ(ChooseRings(std::nan("")).Count, 0);
}

TEST(DiagramGeometry, OppositeAndCrossPlanes) {
    const auto flat = [](double, double) { return 1.0; };
    const tIES quarter = LightTable(1, {0, 90}, Angles(0, 90, 15), flat);
    EXPECT_EQ(OppositePlane(quarter, 2, true), 2);
    const tIES half = LightTable(1, {0, 90}, Angles(0, 180, 30), flat);
    EXPECT_EQ(OppositePlane(half, 1, true), 5);
    const tIES uneven = LightTable(1, {0, 90}, {0, 10, 30, 60, 90, 180}, flat);
    EXPECT_EQ(OppositePlane(uneven, 1, true), 5); // 180 lies nearest to the true opposite, 170
    const tIES full = LightTable(1, {0, 90}, Angles(0, 330, 30), flat);
    EXPECT_EQ(OppositePlane(full, 2, true), 8);
    EXPECT_EQ(OppositePlane(LightTable(1, {0, 90}, {0}, flat), 0, true), 0);

    // The 0-degree plane of planes -90 to 90 is not the first, and its cross plane is the one at 90.
    const tIES turned = LightTable(1, {0, 90}, Angles(-90, 90, 15), flat);
    const TDiagramPlanes planes = ChooseDiagramPlanes(turned, 6, dmScreen, true);
    EXPECT_EQ(planes.C, 12);
    EXPECT_EQ(ChooseDiagramPlanes(turned, 13, dmScreen, true).A, -1);
    EXPECT_EQ(ChooseDiagramPlanes(turned, 3, dmScreen, true).C, -1);

    // Without a plane 90 degrees on, the cross pair is the first plane and its opposite, in screen pictures and
    // thumbnails alike, so that the cross curve is drawn and the bracketed beam width is that pair's.
    const auto beam = [](double h, double v) { return std::max(0.0, 1000 - v * (50 + h) / 3); };
    const tIES narrow = LightTable(1, Angles(0, 90, 5), Angles(0, 60, 30), beam);
    for (const TDiagramMode mode : {dmScreen, dmThumbnail}) {
        const TDiagramPlanes noCross = ChooseDiagramPlanes(narrow, 0, mode, true);
        EXPECT_EQ(noCross.C, 0) << mode;
        EXPECT_EQ(noCross.D, OppositePlane(narrow, 0, true)) << mode;
    }
    const TDiagramPlanes noCross = ChooseDiagramPlanes(narrow, 0, dmScreen, true);
    EXPECT_NEAR(BeamAngleFWHM(narrow, noCross.C, noCross.D, true), BeamAngleFWHM(narrow, 0, noCross.D, false), 1e-9);
    EXPECT_GT(BeamAngleFWHM(narrow, noCross.C, noCross.D, true), 0);
}

TEST(DiagramGeometry, BeamWidthAtHalfMaximum) {
    // Falls to half its maximum at 30 degrees: 1000 at the axis, 500 at 30.
    const auto beam = [](double, double v) { return std::max(0.0, 1000 - v * 50.0 / 3); };
    const tIES down = LightTable(1, Angles(0, 90, 5), {0}, beam);
    EXPECT_NEAR(BeamAngleFWHM(down, 0, 0, false), 60, 1e-9);
    const tIES up = LightTable(1, Angles(0, 180, 5), {0}, [&](double h, double v) { return beam(h, 180 - v); });
    EXPECT_NEAR(BeamAngleFWHM(up, 0, 0, false), 60, 1e-9);

    const auto across = [](double h, double v) { return v == 0 ? std::max(0.0, 1000 - std::abs(h) * 25) : 0.0; };
    EXPECT_NEAR(BeamAngleFWHM(LightTable(2, Angles(-90, 90, 5), Angles(-90, 90, 5), across), 0, 0, true), 40, 1e-9);
    EXPECT_NEAR(BeamAngleFWHM(LightTable(2, Angles(-90, 90, 5), Angles(0, 90, 5), across), 0, 0, true), 40, 1e-9);
    EXPECT_EQ(BeamAngleFWHM(LightTable(3, Angles(-90, 90, 5), Angles(0, 90, 5), across), 0, 0, true), 0);
}

TEST(DiagramGeometry, LuminousShapes) {
    struct TCase {
        std::uint16_t Units;
        double W, L, H;
        const char *Name, *Text, *Icon;
        int Cell;
    };
    const TCase cases[] = {
        {2, -0.5, -0.5, 0, "Circle", "D=500 mm", "28", 15},
        {1, 0.3, 0.6, 0, "Rect", "0.3x0.6 ft", "16", 18},
        {2, 0, 0, 0, "Point", "", "09", 9},
        {2, -0.5, 0.4, 0, "", "-500x400x0 mm", "26", 10},
        {2, 0.2, 1.2, 0.05, "Box", "200x1200x50 mm", "20", 22},
        {2, -0.1, 0, 0.3, "Vertical cylinder", "D=100 H=300 mm", "21", 23},
    };
    for (const TCase& test : cases) {
        const TIESDims dims = LuminousShapeInfo(test.Units, test.W, test.L, test.H);
        EXPECT_EQ(dims.ShapeName, test.Name);
        EXPECT_EQ(dims.DimensionText, test.Text);
        EXPECT_EQ(dims.IconId, test.Icon);
        EXPECT_EQ(dims.IconNumber, test.Cell);
    }
}

// Every opening shows an icon of its own: one per shape, in the strip and among the metafiles alike, and none that
// another legend line, sign or corner icon shows.
TEST(DiagramGeometry, EveryOpeningHasAnIconOfItsOwn) {
    const std::set<int> otherCells{0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 26, 27, 28};
    const std::set<std::string> otherIds{"01", "02", "03", "04", "05", "06", "07", "08",
                                         "10", "11", "12", "13", "24", "25", "27"};
    std::map<std::string, std::pair<std::string, int>> byShape;
    std::set<std::string> ids;
    std::set<int> cells;
    for (const double w : {-0.5, 0.0, 0.5}) {
        for (const double l : {-0.5, -0.4, 0.0, 0.5}) {
            for (const double h : {-0.5, 0.0, 0.5}) {
                const TIESDims dims = LuminousShapeInfo(2, w, l, h);
                SCOPED_TRACE(dims.ShapeName.empty() ? "unclassified" : dims.ShapeName);
                EXPECT_FALSE(otherIds.contains(dims.IconId)) << dims.IconId;
                EXPECT_FALSE(otherCells.contains(dims.IconNumber)) << dims.IconNumber;
                const auto [known, added] = byShape.emplace(dims.ShapeName, std::pair{dims.IconId, dims.IconNumber});
                EXPECT_EQ(known->second, std::pair(dims.IconId, dims.IconNumber));
                if (added) {
                    EXPECT_TRUE(ids.insert(dims.IconId).second) << dims.IconId;
                    EXPECT_TRUE(cells.insert(dims.IconNumber).second) << dims.IconNumber;
                }
            }
        }
    }
    EXPECT_EQ(byShape.size(), 13u); // 12 shapes and the unclassified opening
    // High-quality icons draw from metafiles, which the program must carry for every id.
    for (const std::string& id : ids) {
        const std::wstring name = L"ICONS16_201" + std::wstring(id.begin(), id.end());
        EXPECT_NE(FindResourceW(GetModuleHandleW(nullptr), name.c_str(), L"RCDATA"), nullptr) << id;
    }
}

} // namespace
