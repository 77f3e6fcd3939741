/*
 * Builds EULUMDAT texts line by line and checks how the reader turns them into the same record
 * that IES files fill. LdtText produces a sound file for a given symmetry, grid and lamp list; the
 * tests then vary one aspect, cut the text short or change its number format. Since the format has
 * no labels, a value is known only by its line, and one line too many or too few shifts all that
 * follow.
 */
#include "grid_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The numbers are kept as text so that a test can put in something unreadable, such as "x". The
// colour rendering value is not a field: LdtText writes 80 between ColorTemp and Watts.
struct TLampSet {
    std::string Count, Type, Flux, ColorTemp, Watts;
};

// A EULUMDAT text with Mc evenly spaced C planes, Ng gammas from 0 to 90 and the stored planes that Isym implies;
// each intensity is 100 x row + gamma index, so a row can be told by its values.
std::string LdtText(int isym, int planes, int gammas,
                    const std::vector<TLampSet>& sets = {{"1", "T5", "2600", "3000", "28"}},
                    const std::string& area = "600\n300\n10") {
    // These are the 26 lines before the lamp sets, the last of them the number of sets. The area
    // argument must hold exactly three lines, or the rest moves out of place.
    std::string text = "Maker\n1\n" + std::to_string(isym) + "\n" + std::to_string(planes) + "\n15\n" +
                       std::to_string(gammas) + "\n5\nReport\nLuminaire\nNumber\nfile.ldt\ndate\n1\n2\n3\n" + area +
                       "\n0\n0\n0\n90\n80\n1\n0\n" + std::to_string(sets.size()) + "\n";
    for (const TLampSet& set : sets) {
        text += set.Count + "\n" + set.Type + "\n" + set.Flux + "\n" + set.ColorTemp + "\n80\n" + set.Watts + "\n";
    }
    // The ten direct ratios stand between the lamp sets and the C angles.
    for (int i = 0; i < 10; ++i) {
        text += "0.5\n";
    }
    for (int c = 0; c < planes; ++c) {
        text += std::to_string(c * 360.0 / planes) + "\n";
    }
    for (int g = 0; g < gammas; ++g) {
        // Needs at least two gammas because of the division; 19 of them give steps of 5 degrees.
        text += std::to_string(g * 90.0 / (gammas - 1)) + "\n";
    }
    // With 24 planes this gives 24 rows for Isym 0, 1 for Isym 1, 13 for 2 and 3, and 7 for 4. All
    // the C angles are listed above even when fewer rows follow.
    const int stored = isym == 0 ? planes : isym == 1 ? 1 : isym == 4 ? planes / 4 + 1 : planes / 2 + 1;
    for (int row = 0; row < stored; ++row) {
        for (int g = 0; g < gammas; ++g) {
            text += std::to_string(100 * row + g) + "\n";
        }
    }
    return text;
}

TEST(LdtReader, KeepsThePlanesThatTheSymmetryStores) {
    struct TCase {
        int Isym, Planes;
        TValues HAngles;
    };
    // HAngles lists just the planes that have rows: 24 planes with Isym 2 leave 0 to 180, which is
    // 13, and 36 planes with Isym 4 leave 0 to 90, which is 10.
    const TCase cases[] = {
        {1, 24, {0}},
        {2, 24, Angles(0, 180, 15)},
        {3, 24, Angles(90, 270, 15)},
        {4, 36, Angles(0, 90, 10)},
        {0, 8, Angles(0, 315, 45)},
    };
    for (const TCase& test : cases) {
        const TiesData data = ReadText(L"f.ldt", LdtText(test.Isym, test.Planes, 19));
        ASSERT_FALSE(data.Ies.Invalid) << data.Info[0];
        EXPECT_EQ(data.Ies.HAngles, test.HAngles) << test.Isym;
        EXPECT_EQ(data.Ies.NumV, 19);
        EXPECT_EQ(data.Ies.Candela.size(), test.HAngles.size());
        EXPECT_EQ(data.Ies.PhotType, 1);
    }
    // Isym 3 stores C270 first; it becomes the last row.
    const TiesData mirrored = ReadText(L"f.ldt", LdtText(3, 24, 19));
    EXPECT_EQ(mirrored.Ies.Candela.back()[0], 0);
    // The last of the 13 stored rows starts with 100 x 12 = 1200 and belongs to C90.
    EXPECT_EQ(mirrored.Ies.Candela.front()[0], 1200);
}

TEST(LdtReader, FillsTheHeaderLampAndOpening) {
    const TiesData data = ReadText(L"f.ldt", LdtText(1, 24, 19, {{"2", "T5", "2600", "3000", "28"}}, "600\n0\n10"));
    ASSERT_FALSE(data.Ies.Invalid);
    EXPECT_EQ(data.Info,
              (std::vector<std::string>{"", "f.ldt", "Report", "Maker", "Luminaire", "Number", "T5", "", ""}));
    // The 2600 lm are for both lamps, so one lamp has 1300. The intensities are in cd per 1000 lm,
    // which makes the factor 2600 / 1000 = 2.6.
    EXPECT_EQ(data.Ies.Lamps, 2);
    EXPECT_DOUBLE_EQ(data.Ies.Lumens, 1300);
    EXPECT_DOUBLE_EQ(data.Ies.FluxMult, 2.6);
    EXPECT_EQ(data.Ies.Watts, 28);
    EXPECT_EQ(data.Ies.ColorTemp, "3000");
    // A width of 0 is a round area whose diameter the length carries with a minus sign.
    EXPECT_DOUBLE_EQ(data.Ies.Length, -0.6);
    EXPECT_DOUBLE_EQ(data.Ies.Width, 0);
    // Millimetres become metres: 10 gives 0.01.
    EXPECT_DOUBLE_EQ(data.Ies.Height, 0.01);
}

TEST(LdtReader, LampSets) {
    const TiesData two =
        ReadText(L"f.ldt", LdtText(1, 24, 19, {{"1", "T5", "2600", "3000", "28"}, {"2", "T5", "4450", "4000", "54"}}));
    ASSERT_FALSE(two.Ies.Invalid);
    // Several sets are alternatives and not a sum. The text names them all, but the lamp count and
    // flux are those of the first.
    EXPECT_EQ(two.Info[InfoLamp], "1x(T5 28W 2600lm 3000K) or 2x(T5 54W 4450lm 4000K)");
    EXPECT_EQ(two.Ies.Lamps, 1);
    EXPECT_DOUBLE_EQ(two.Ies.Lumens, 2600);

    // Without a set the record falls back to one lamp of 1000 lm, and the factor of 1 leaves the
    // intensities as they stand.
    const TiesData none = ReadText(L"f.ldt", LdtText(1, 24, 19, {}));
    ASSERT_FALSE(none.Ies.Invalid);
    EXPECT_EQ(none.Ies.Lamps, 1);
    EXPECT_DOUBLE_EQ(none.Ies.Lumens, 1000);
    EXPECT_DOUBLE_EQ(none.Ies.FluxMult, 1);

    // Files carry -1 lamps for the whole set.
    const TiesData negative = ReadText(L"f.ldt", LdtText(1, 24, 19, {{"-1", "LED", "3000", "4000", "30"}}));
    ASSERT_FALSE(negative.Ies.Invalid);
    EXPECT_EQ(negative.Ies.Lamps, 1);
    // The flux stays positive although the count is negative, and it is not divided further.
    EXPECT_DOUBLE_EQ(negative.Ies.Lumens, 3000);
    EXPECT_DOUBLE_EQ(negative.Ies.FluxMult, 3);
}

TEST(LdtReader, AcceptsWhatEditorsLeaveAroundNumbers) {
    std::string text = LdtText(2, 24, 19);
    // The search goes on inside the replacement, whose closing line break also opens the next
    // match. Neighbouring ratio lines would be missed if that break were stepped over.
    for (std::size_t at = text.find("\n0.5\n"); at != std::string::npos; at = text.find("\n0.5\n", at + 1)) {
        text.replace(at, 5, "\n 0,5 \n");
    }
    std::string crlf;
    for (const char ch : text) {
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    }
    const TiesData data = ReadText(L"f.ldt", crlf);
    EXPECT_FALSE(data.Ies.Invalid) << data.Info[0];
}

TEST(LdtReader, RefusesDamagedFilesWithAReason) {
    const std::string good = LdtText(2, 24, 19);
    struct TCase {
        std::string Text;
        const char* Reason;
    };
    // The first three texts end among the later lines, right after the symmetry indicator and
    // before the first line. The count of 0 planes has to be refused as a range error.
    const TCase cases[] = {
        {good.substr(0, good.size() / 2), "Unexpected end of the file"},
        {"Maker\n1\n2\n", "Unexpected end of the file"},
        {"", "Unexpected end of the file"},
        {LdtText(7, 24, 19), "symmetry indicator 7"},
        {LdtText(0, 0, 19), "out of range"},
        {LdtText(1, 24, 19, {{"x", "T5", "2600", "3000", "28"}}), "\"x\" is not number"},
    };
    for (const TCase& test : cases) {
        const TiesData data = ReadText(L"bad.ldt", test.Text);
        EXPECT_TRUE(data.Ies.Invalid);
        EXPECT_NE(data.Info[InfoError].find(test.Reason), std::string::npos) << data.Info[InfoError];
    }
}

} // namespace
