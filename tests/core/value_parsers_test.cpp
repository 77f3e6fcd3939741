/*
 * Runs tables of texts through the parsers for signed, unsigned and floating-point values. Each
 * case fixes both the returned flag and the value left behind, because the parsers write their
 * output on failure too. The integer parsers leave what they had read up to the fault, while the
 * floating-point one leaves 0. ExpectParses does the comparing for all the tables, and one
 * separate test checks exact rounding.
 */
#include "core/value_parsers.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// One text with the flag and the value expected for it; Value is compared even where Ok is false.
template <typename T>
struct TParseCase {
    std::wstring Text;
    bool Ok;
    T Value;
};

// Each case through a parser into a value that starts at 99: whether it takes the text, and what it leaves there.
template <typename T, std::size_t N>
void ExpectParses(bool (*parse)(std::wstring_view, T&), const TParseCase<T> (&cases)[N]) {
    for (const TParseCase<T>& test : cases) {
        // No case expects 99, so a parser that left its output untouched would be noticed.
        T value = 99;
        EXPECT_EQ(parse(test.Text, value), test.Ok) << test.Text;
        EXPECT_EQ(value, test.Value) << test.Text;
    }
}

TEST(ValueParsers, TryStrToIntW) {
    // On overflow the value depends on where reading stops. 2147483648 is read to its last digit
    // and wraps to INT32_MIN, and -2147483649 wraps to INT32_MAX. For 9999999999 the first nine
    // digits already exceed 214748364, so another digit cannot be taken and 999999999 stays. The
    // literal with the null is split because "\03" would be a single octal escape; its length of 4
    // keeps the "3" behind the null.
    const TParseCase<std::int32_t> cases[] = {
        {L"0", true, 0},
        {L"42", true, 42},
        {L"  42", true, 42}, // leading blanks
        {L"+7", true, 7},
        {L"-15", true, -15},
        {L"-0", true, 0},
        {L"2147483647", true, 2147483647},
        {L"-2147483648", true, INT32_MIN},
        {L"$1F", true, 31},
        {L"x1f", true, 31},
        {L"X10", true, 16},
        {L"0x10", true, 16},
        {L"0X10", true, 16},
        {L"-$10", true, -16},
        {L"$FFFFFFFF", true, -1}, // hex wraps into the sign
        {L"$80000000", true, INT32_MIN},
        {L"007", true, 7},
        // The value is what was read before the offending character.
        {L"42 ", false, 42},
        {L"12ab", false, 12},
        {L"1.5", false, 1},
        {L"", false, 0},
        {L" ", false, 0},
        {L"-", false, 0},
        {L"$", false, 0},
        {L"0x", false, 0},
        {L"\t1", false, 0},
        {L"2147483648", false, INT32_MIN},
        {L"-2147483649", false, INT32_MAX},
        {L"9999999999", false, 999999999},
        {L"$1FFFFFFFF", false, 0x1FFFFFFF},
        {std::wstring(L"12\0"
                      L"3",
                      4),
         false, 12},
        {L"\uff11", false, 0}, // a full-width digit is no digit
    };
    ExpectParses(TryStrToIntW, cases);
}

TEST(ValueParsers, TryStrToInt64W) {
    // The same rules at 64 bits: 4294967296 now fits, and one more than INT64_MAX wraps to
    // INT64_MIN and is refused.
    const TParseCase<std::int64_t> cases[] = {
        {L"9223372036854775807", true, INT64_MAX},  {L"-9223372036854775808", true, INT64_MIN},
        {L"4294967296", true, 4294967296},          {L"$FFFFFFFFFFFFFFFF", true, -1},
        {L"9223372036854775808", false, INT64_MIN}, {L"1e3", false, 1},
    };
    ExpectParses(TryStrToInt64W, cases);
}

TEST(ValueParsers, TryStrToDWordWKeepsTheLow32Bits) {
    // 4294967296 is 2 to the power of 32, so its low 32 bits are 0 and the text is still accepted.
    const TParseCase<std::uint32_t> cases[] = {
        {L"4294967295", true, 4294967295u}, {L"4294967296", true, 0}, {L"-1", true, 4294967295u},
        {L"$FFFFFFFF", true, 4294967295u},  {L"abc", false, 0},
    };
    ExpectParses(TryStrToDWordW, cases);
}

TEST(ValueParsers, TryStrToWordWKeepsTheLow16BitsWithoutARangeTest) {
    // 70000 is accepted as 70000 - 65536 = 4464. A caller that needs a range test has to make it
    // on a wider type first.
    const TParseCase<std::uint16_t> cases[] = {
        {L"70000", true, 4464}, {L"65535", true, 65535}, {L"65536", true, 0}, {L"-1", true, 65535}, {L"1 ", false, 1},
    };
    ExpectParses(TryStrToWordW, cases);
}

TEST(ValueParsers, TryStrToByteWAcceptsOnly0To255) {
    // Here the range is tested, yet 300 still leaves 300 - 256 = 44 behind, so the value means
    // nothing until the returned flag has been looked at.
    const TParseCase<std::uint8_t> cases[] = {
        {L"0", true, 0},
        {L"255", true, 255},
        {L"$FF", true, 255},
        // The low 8 bits are stored also when the value is out of range.
        {L"300", false, 44},
        {L"256", false, 0},
        {L"-1", false, 255},
        {L"x", false, 0},
    };
    ExpectParses(TryStrToByteW, cases);
}

TEST(ValueParsers, TryStrToFloatW) {
    // One comma may stand for the decimal point, but "1,2,3" has one too many. Leading blanks are
    // allowed and trailing ones are not, as with the integers. Names such as "inf", hex notation
    // and values beyond a double are refused.
    const TParseCase<double> cases[] = {
        {L"0.5", true, 0.5},  {L"0,5", true, 0.5},      {L",5", true, 0.5},     {L"5.", true, 5},
        {L".25", true, 0.25}, {L"-1.5e3", true, -1500}, {L"1,5e3", true, 1500}, {L"+2E-2", true, 0.02},
        {L"  3", true, 3},    {L"12", true, 12},        {L"1,2,3", false, 0},   {L"1.2.3", false, 0},
        {L"1,", true, 1}, // the comma is retried as a point even at the end
        {L"", false, 0},      {L" ", false, 0},         {L".", false, 0},       {L"-", false, 0},
        {L"1e", false, 0},    {L"3 ", false, 0},        {L"abc", false, 0},     {L"inf", false, 0},
        {L"nan", false, 0},   {L"0x10", false, 0},      {L"1e999", false, 0},
    };
    ExpectParses(TryStrToFloatW, cases);
}

// Compares for exact equality with the compiler's own literals, so an error in the last bit, which
// digit-by-digit arithmetic can bring in, would fail.
TEST(ValueParsers, TryStrToFloatWReadsTheNearestDouble) {
    double value = 0;
    ASSERT_TRUE(TryStrToFloatW(L"0,1", value));
    EXPECT_EQ(value, 0.1);
    ASSERT_TRUE(TryStrToFloatW(L"123456789.123456789", value));
    EXPECT_EQ(value, 123456789.123456789);
}

} // namespace
