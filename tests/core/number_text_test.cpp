#include "core/number_text.h"
#include "core/text_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The expected text with its "." turned into the separator that the locale writes.
std::string InLocale(std::string text) {
    std::replace(text.begin(), text.end(), '.', LocaleDecimalSeparator());
    return text;
}

struct TNumberCase {
    double Value;
    const char* Text;
};

TEST(NumberText, GeneralFormatKeepsFifteenDigitsAndNoTrailingZeros) {
    const TNumberCase cases[] = {
        {0, "0"},
        {2.5, "2.5"},
        {-0.25, "-0.25"},
        {1300, "1300"},
        {0.1 + 0.2, "0.3"}, // rounded once, to 15 digits
        {123456789012345, "123456789012345"},
        {1e15, "1E15"}, // the integer part no longer fits 15 digits
        {1e20, "1E20"},
        {0.00001, "0.00001"},
        {0.0000015, "1.5E-6"},
        {-2.5e-7, "-2.5E-7"},
    };
    for (const TNumberCase& test : cases) {
        EXPECT_EQ(FloatToStr(test.Value), test.Text) << test.Value;
        EXPECT_EQ(FloatToStr(test.Value, ','), [&] {
            std::string text = test.Text;
            std::replace(text.begin(), text.end(), '.', ',');
            return text;
        }()) << test.Value;
    }
}

TEST(NumberText, RoundToStrRoundsEachStepAsADoubleAndHalvesToEven) {
    struct TCase {
        int Decimals;
        double Value;
        const char* Text;
    };
    const TCase cases[] = {
        {2, 1.005, "1"},    // 100.4999... after the two steps by ten
        {2, 2.675, "2.68"}, // 267.5 after the steps, then to the even neighbour
        {2, 1.25, "1.25"},       {1, 0.25, "0.2"},    {1, 0.35, "0.4"}, // the product is exactly 3.5
        {0, 12.5, "12"},         {0, 13.5, "14"},     {0, -2.5, "-2"},
        {2, 304.8 * 2, "609.6"}, {2, 1e300, "1E300"}, // too large to round through an integer, and left as it is
    };
    for (const TCase& test : cases) {
        EXPECT_EQ(RoundToStr(test.Decimals, false, test.Value), InLocale(test.Text))
            << test.Value << " to " << test.Decimals;
    }
}

TEST(NumberText, GroupingPutsABlankBeforeEveryThirdDigitLeftOfTheSeparator) {
    const TNumberCase cases[] = {
        {1234567, "1 234 567"}, {12345.6, "12 345.6"},  {123.5, "123.5"},
        {1000, "1 000"},        {-123, "- 123"}, // the sign counts as a character
        {-1234.5, "-1 234.5"},  {0.123456, "0.123456"},
    };
    for (const TNumberCase& test : cases) {
        EXPECT_EQ(FloatToStrGrouped(test.Value), InLocale(test.Text)) << test.Value;
    }
    EXPECT_EQ(RoundToStr(1, true, 1234.56), InLocale("1 234.6"));
}

} // namespace
