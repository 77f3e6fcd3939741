/*
 * Converts records to EULUMDAT, through PlanLdtLayout and LdtFileText or in one step through
 * ExportIesToLdt, and checks the layout, single lines, refusals and the light itself. The main
 * test goes on through the LDT reader, the IES writer and the IES reader, then compares both ends
 * direction by direction with LightAt, because the planes may be stored differently while the
 * light is the same.
 */
#include "grid_fixtures.h"

#include "core/ies_writer.h"
#include "core/ldt_writer.h"
#include "support/scratch_folder.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <tuple>

namespace {

// The term in h rises by 3 cd per degree, so a plane that ends up in the wrong place shows at
// once. Adding 720 before the remainder makes equal directions equal: -90 and 270 both give 270 x
// 3 = 810.
double Shape(double h, double v) {
    return 500 + 200 * std::cos(v * 3.14159265358979 / 180) + 3 * std::fmod(h + 720, 360) + v / 7;
}

double Normalized(double angle) {
    // fmod keeps the sign of its argument, so 360 is added before the second one: -90 becomes 270,
    // and 360 becomes 0.
    const double turned = std::fmod(std::fmod(angle, 360) + 360, 360);
    return turned == 360 ? 0 : turned;
}

// The absolute intensity of a record in direction (c, gamma), found through the symmetry that its planes imply:
// one plane turns about the axis, a quarter mirrors about both its edges, a half about the line through its ends.
std::optional<double> LightAt(const tIES& ies, double c, double gamma) {
    const TValues& h = ies.HAngles;
    // The row position of gamma, or -1 if the record has no such angle.
    const int v = [&] {
        for (std::size_t i = 0; i < ies.VAngles.size(); ++i) {
            if (std::abs(ies.VAngles[i] - gamma) < 1e-9) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }();
    if (v < 0) {
        return std::nullopt;
    }
    const double span = h.back() - h.front();
    std::vector<double> images{c};
    if (span <= 180) {
        // The mirror image about the first plane: with planes from 0 to 180, C270 becomes -270,
        // which is C90.
        images.push_back(2 * h.front() - c);
    }
    if (span <= 90) {
        // For a quarter the second edge lies 90 degrees on, and both mirrors together make a half
        // turn. With planes from 0 to 90, C120 is found at 60 through this line and C200 at 20
        // through the next one.
        images.push_back(2 * (h.front() + 90) - c);
        images.push_back(c + 180);
    }
    for (std::size_t plane = 0; plane < h.size(); ++plane) {
        for (const double image : images) {
            // A single plane answers for every c. The others are compared after normalizing, so
            // that -90 matches 270.
            if (h.size() == 1 || std::abs(Normalized(h[plane]) - Normalized(image)) < 1e-9) {
                // The factor is included because the two formats split the same light differently
                // between the table and its multiplier.
                return ies.Candela[plane][static_cast<std::size_t>(v)] * ies.FluxMult;
            }
        }
    }
    // No stored plane covers this direction, even through the symmetry; the round trip reports
    // that as a failure.
    return std::nullopt;
}

TiesData Record(const TValues& v, const TValues& h) {
    TiesData data = MakeRecord(1, v, h, Shape);
    data.Ies.Lamps = 2;
    data.Ies.Lumens = 1300;
    // Two lamps of 1300 lm and a factor other than 1, so that a forgotten lamp count or multiplier
    // changes the result.
    data.Ies.CandelaMult = data.Ies.FluxMult = 1.5;
    return data;
}

// IES to EULUMDAT to IES: every direction of the source holds the same light afterwards.
TEST(LdtWriter, GridShapesTravelToEulumdatAndBackUnchanged) {
    struct TCase {
        const char* Name;
        TValues V, H;
        int Isym;
    };
    // Isym is the symmetry that the layout has to choose. An uneven quarter keeps 4, but an uneven
    // half from 90 to 270 is written out in full as 0. Some full circles repeat their first plane
    // at the end, some do not, and the one from 5 to 355 has no plane at 0.
    const TCase cases[] = {
        {"one plane", Angles(0, 90, 5), {0}, 1},
        {"quarter", Angles(0, 180, 5), Angles(0, 90, 15), 4},
        {"uneven quarter", Angles(0, 90, 5), {0, 10, 30, 60, 90}, 4},
        {"half", Angles(0, 180, 5), Angles(0, 180, 15), 2},
        {"half 180 to 360", Angles(0, 90, 5), Angles(180, 360, 15), 2},
        {"half 90 to 270", Angles(0, 90, 5), Angles(90, 270, 15), 3},
        {"half -90 to 90", Angles(0, 90, 5), Angles(-90, 90, 15), 3},
        {"uneven half 90 to 270", Angles(0, 90, 5), {90, 100, 120, 150, 180, 200, 240, 270}, 0},
        {"full 0 to 360", Angles(0, 90, 5), Angles(0, 360, 10), 0},
        {"full 0 to 270", Angles(0, 90, 5), Angles(0, 270, 15), 0},
        {"full 5 to 355", Angles(0, 90, 5), Angles(5, 355, 10), 0},
        {"full -180 to 180", Angles(0, 90, 5), Angles(-180, 180, 30), 0},
        {"gammas 90 to 180", Angles(90, 180, 5), Angles(0, 90, 30), 4},
        {"gammas 0 to 60", Angles(0, 60, 2.5), Angles(0, 180, 30), 2},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        const TiesData source = Record(test.V, test.H);
        const std::optional<TLdtLayout> layout = PlanLdtLayout(source.Ies);
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->Isym, test.Isym);
        const TiesData ldt = ReadText(L"t.ldt", LdtFileText(source, *layout, L"t.ldt", 1000, 600));
        ASSERT_FALSE(ldt.Ies.Invalid) << ldt.Info[0];
        // The second leg starts from what was read out of the LDT text, not from the source, so
        // errors of either direction add up here.
        const TiesData ies = ReadText(L"t.ies", IesFileText(ldt, ldt.Ies.PhotType, L"converted from LDT"));
        ASSERT_FALSE(ies.Ies.Invalid) << ies.Info[0];
        EXPECT_EQ(ies.Ies.VAngles, source.Ies.VAngles);
        for (const double c : source.Ies.HAngles) {
            for (const double g : source.Ies.VAngles) {
                // This one always has a value, since c and g are the source's own angles.
                const std::optional<double> there = LightAt(source.Ies, c, g);
                const std::optional<double> back = LightAt(ies.Ies, c, g);
                ASSERT_TRUE(back) << "C" << c << " gamma " << g;
                // Intensities travel in cd/klm with two decimals.
                EXPECT_NEAR(*back, *there, 0.01 * source.Ies.Lamps * source.Ies.Lumens / 1000) << c << " " << g;
            }
        }
    }
}

TEST(LdtWriter, SeriesFollowTheSymmetry) {
    // The 13 planes of a half become 24 listed C planes from 0 to 345, but only the 13 rows are
    // written. The gammas number 180 / 5 + 1 = 37.
    const std::optional<TLdtLayout> half = PlanLdtLayout(Record(Angles(0, 180, 5), Angles(0, 180, 15)).Ies);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->CPlanes.Angles, Angles(0, 345, 15));
    EXPECT_EQ(half->CPlanes.Step, 15);
    EXPECT_EQ(half->Rows.size(), 13u);
    EXPECT_EQ(half->Gammas.Count, 37);

    // Mirroring fills the circle: plane 10 returns as 170, 190 and 350. A step of 0 marks uneven
    // spacing.
    const std::optional<TLdtLayout> uneven = PlanLdtLayout(Record(Angles(0, 90, 5), {0, 10, 30, 60, 90}).Ies);
    ASSERT_TRUE(uneven);
    EXPECT_EQ(uneven->CPlanes.Angles,
              (TValues{0, 10, 30, 60, 90, 120, 150, 170, 180, 190, 210, 240, 270, 300, 330, 350}));
    EXPECT_EQ(uneven->CPlanes.Step, 0);

    // Rows holds positions in the source table, where 12 is C270 and 0 is C90.
    const std::optional<TLdtLayout> mirrored = PlanLdtLayout(Record(Angles(0, 90, 5), Angles(90, 270, 15)).Ies);
    ASSERT_TRUE(mirrored);
    EXPECT_EQ(mirrored->Rows.front(), 12); // written from C270 down to C90
    EXPECT_EQ(mirrored->Rows.back(), 0);

    const std::optional<TLdtLayout> full = PlanLdtLayout(Record(Angles(0, 90, 5), Angles(0, 360, 10)).Ies);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->CPlanes.Count, 36); // 360 is the plane 0 again
}

TEST(LdtWriter, WhatEulumdatCannotExpressFails) {
    const TScratchFolder folder;
    // These planes end at 60 and 150, so they form neither a quarter nor a half nor a full circle,
    // and mirroring cannot complete them.
    for (const TValues& planes : {TValues{0, 30, 60}, Angles(0, 150, 15)}) {
        const TiesData source = Record(Angles(0, 90, 5), planes);
        TexportResults results;
        ExportIesToLdt(&source, folder.Path(), L"x.ldt", results, false);
        EXPECT_EQ(results.Result.ErrorCode, 1604);
        EXPECT_NE(results.Message.find(L"Unable to transform H-V planes"), std::wstring::npos);
        EXPECT_FALSE(folder.Has(L"x.ldt"));
    }
    // A record without angles of one kind names the kind.
    for (const auto& [vertical, horizontal, reason] :
         {std::tuple{TValues{}, TValues{0}, L"Unable to transform V degrees."},
          std::tuple{Angles(0, 90, 5), TValues{}, L"Unable to transform H degrees."}}) {
        TiesData empty = Record(Angles(0, 90, 5), {0});
        empty.Ies.VAngles = vertical;
        empty.Ies.HAngles = horizontal;
        // The table is resized with the angles and the counts follow below, so the missing angles
        // are the only thing that can be refused.
        empty.Ies.Candela.assign(horizontal.size(), TValues(vertical.size()));
        empty.Ies.NumV = static_cast<std::uint16_t>(vertical.size());
        empty.Ies.NumH = static_cast<std::uint16_t>(horizontal.size());
        TexportResults results;
        ExportIesToLdt(&empty, folder.Path(), L"e.ldt", results, false);
        EXPECT_EQ(results.Result.ErrorCode, 1604);
        EXPECT_EQ(results.Message,
                  L"Failed to convert \"%s\". " + std::wstring(reason) + L"\r\"%s\" file was not saved");
        EXPECT_FALSE(folder.Has(L"e.ldt"));
    }
    TiesData typeA = Record(Angles(0, 90, 5), {0});
    // The photometric type is refused with a code of its own, 1601, although the grid alone would
    // be acceptable.
    typeA.Ies.PhotType = 3;
    TexportResults results;
    ExportIesToLdt(&typeA, folder.Path(), L"a.ldt", results, false);
    EXPECT_EQ(results.Result.ErrorCode, 1601);
}

TEST(LdtWriter, LinesOfTheFile) {
    TiesData source = Record(Angles(0, 90, 5), Angles(0, 90, 15));
    // With units of 1 the sizes are in feet: a length of 4 is 4 x 304.8 = 1219.2 mm and a width of
    // 2 is 609.6 mm. The length is written first.
    source.Ies.Units = 1;
    source.Ies.Width = 2;
    source.Ies.Length = 4;
    const std::optional<TLdtLayout> layout = PlanLdtLayout(source.Ies);
    ASSERT_TRUE(layout);
    // The date of the clock that the user sees: the local one, which differs from UTC's date for hours each day
    // away from UTC. Read before and after, in case midnight passes between.
    const auto localDate = [] {
        SYSTEMTIME local{};
        GetLocalTime(&local);
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d Candorix 3.6", local.wYear, local.wMonth, local.wDay);
        return std::string(text);
    };
    const std::string before = localDate();
    // The positions count from 0, so lines[11] is the twelfth line of the file.
    std::vector<std::string> lines = SplitLines(LdtFileText(source, *layout, L"out.ldt", 1000, 600));
    const std::string after = localDate();
    EXPECT_TRUE(lines[11] == before || lines[11] == after) << lines[11];
    // A date passed in replaces the clock, which makes the line predictable.
    EXPECT_EQ(SplitLines(LdtFileText(source, *layout, L"out.ldt", 1000, 600, {2025, 3, 2}))[11],
              "2025-03-02 Candorix 3.6");
    EXPECT_EQ(lines[0], "Maker");
    EXPECT_EQ(lines[2], "4");
    EXPECT_EQ(lines[10], "out.ldt");
    EXPECT_EQ(lines[12], "1219.2");
    EXPECT_EQ(lines[13], "609.6");
    // The last two arguments are the whole flux and its downward part: 600 of 1000 lm is 60
    // percent.
    EXPECT_EQ(lines[21], "60");
    EXPECT_EQ(lines[22], "76.92"); // 1000 of 1300 lm per lamp
    EXPECT_EQ(lines[25], "1");
    EXPECT_EQ(lines[26], "2");
    // The flux of the whole set, 2 x 1300, and not that of one lamp.
    EXPECT_EQ(lines[28], "2600");

    // A round opening of equal negative width and length: the diameter, and a width of 0.
    source.Ies.Units = 2;
    // The sizes are now in metres, and the minus sign marks the round shape: -0.3 becomes a
    // diameter of 300 mm. The layout can be used again because the angles have not changed.
    source.Ies.Width = source.Ies.Length = -0.3;
    lines = SplitLines(LdtFileText(source, *layout, L"out.ldt", 1000, 600));
    EXPECT_EQ(lines[12], "300");
    EXPECT_EQ(lines[13], "0");
}

TEST(LdtWriter, AbsolutePhotometryWarnsOrTakesTheComputedFlux) {
    const TScratchFolder folder;
    TiesData source = Record(Angles(0, 180, 5), {0});
    // A flux of -1 marks absolute photometry, which has no lamp flux to relate the intensities to.
    source.Ies.Lumens = -1;
    source.Ies.Lamps = 1;
    TexportResults warned;
    ExportIesToLdt(&source, folder.Path(), L"w.ldt", warned, false);
    // The warning does not stop the export: the code stays 0.
    EXPECT_EQ(warned.Result.ErrorCode, 0);
    EXPECT_NE(warned.Message.find(L"doesn't support absolute photometry"), std::wstring::npos);

    TexportResults fixed;
    ExportIesToLdt(&source, folder.Path(), L"f.ldt", fixed, true);
    EXPECT_EQ(fixed.Result.ErrorCode, 0);
    // The computed flux goes into the file only; the caller's record must keep its -1.
    EXPECT_EQ(source.Ies.Lumens, -1);
    const TiesData back = ReadText(L"f.ldt", folder.Read(L"f.ldt"));
    ASSERT_FALSE(back.Ies.Invalid) << back.Info[0];
    // The lamp flux is now the computed flux itself, so the output ratio is 100 percent.
    EXPECT_EQ(SplitLines(folder.Read(L"f.ldt"))[22], "100");
    // The light stays the same in absolute terms: 700 x 1.5 = 1050 cd straight down, whatever flux
    // the file states.
    EXPECT_NEAR(back.Ies.Candela[0][0] * back.Ies.FluxMult, source.Ies.Candela[0][0] * 1.5, 0.1);
}

} // namespace
