/*
 * Checks the legend strings built from photometric numbers: lamp flux, maximum intensity, power
 * per lamp and photometry type. Expected texts are written with a point as decimal sign and pass
 * through InLocale where they may hold one, so the tests hold under other regional settings too.
 */
#include "core/photometry.h"
#include "core/text_codes.h"
#include "pictures/compute/legend_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Replaces each point, so an expected text must hold none but decimal points.
std::string InLocale(std::string text) {
    std::replace(text.begin(), text.end(), '.', LocaleDecimalSeparator());
    return text;
}

TEST(LegendText, LampLineByFluxState) {
    struct TCase {
        std::uint8_t FluxState;
        double Lumens;
        double Flux;
        const char* Text;
    };
    // A share is Flux over Lumens: 1000 / 2600 = 38.46 %, shown as 38.5%.
    const TCase cases[] = {
        {0, 1000, 950, "1 000 lm"},
        {1, 1000, 950.04, "1 000 (950) lm"},
        {2, 1000, 950, "1 000 lm (95%)"},
        {2, 2600, 1000, "2 600 lm (38.5%)"},
        // Absolute photometry has no lamp flux to share: the computed flux goes in brackets.
        {2, -1, 1234.56, "-1 (1 234.6) lm"},
        {2, 0, 500, "0 (500) lm"},
        {1, 1234.56, 1300, "1 234.6 (1 300) lm"},
    };
    for (const TCase& test : cases) {
        EXPECT_EQ(LampText("", test.FluxState, test.Lumens, test.Flux), InLocale(test.Text))
            << int{test.FluxState} << " " << test.Lumens;
    }
    EXPECT_EQ(LampText(" ", 0, 500, 0), " 500 lm");
}

TEST(LegendText, MaximumPowerAndTypeLines) {
    EXPECT_EQ(MaxIntensityText(1234.5, true), InLocale("1 234.5 cd/klm"));
    EXPECT_EQ(MaxIntensityText(1234.54, false), InLocale("1 234.5 cd"));
    // 99.96 rounds to 100.0 at one decimal, and the trailing zero is dropped.
    EXPECT_EQ(MaxIntensityText(99.96, true), "100 cd/klm");

    tIES ies;
    ies.Lamps = 1;
    ies.Watts = 36;
    EXPECT_EQ(PowerLabel(ies), "Power=");
    EXPECT_EQ(PowerPrefix(ies), " ");
    ies.Lamps = 2;
    EXPECT_EQ(PowerLabel(ies), "P 2x18=");
    EXPECT_EQ(PowerPrefix(ies), " 2x18=");
    ies.Lamps = 3;
    ies.Watts = 100; // 33.3 W each, rounded
    EXPECT_EQ(PowerLabel(ies), "P 3x33=");
    // Without a lamp count there is nothing to divide by, so the plain label is used.
    ies.Lamps = 0;
    EXPECT_EQ(PowerLabel(ies), "Power=");

    EXPECT_EQ(TypeText(1), "Type C");
    EXPECT_EQ(TypeText(2), "Type B");
    EXPECT_EQ(TypeText(3), "Type A");
}

} // namespace
