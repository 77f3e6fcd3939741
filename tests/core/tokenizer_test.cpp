/*
 * Checks the splitting of text into tokens, the tolerant conversion of a token to a number, and
 * the reader that walks through the tokens. The reader's position moves forward with each read and
 * can be set back. Number errors are recorded in Ok and ErrorText while reading carries on,
 * whereas ReadString past the end throws.
 */
#include "core/tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The loop is bounded by Count() because one ReadString too many throws. A skip of 0 drops the
// first line, 1 drops the first two, and -1 drops none and makes each line a token.
std::vector<std::string> TokensOf(std::string_view text, int skip) {
    Tparser parser(text, skip);
    std::vector<std::string> tokens;
    while (static_cast<int>(tokens.size()) < parser.Count()) {
        tokens.push_back(parser.ReadString());
    }
    return tokens;
}

// Blanks around a comma belong to that one separator, so "2 ,3" gives two tokens, but two commas
// in a row enclose an empty token. Trailing blanks add no token.
TEST(Tokenizer, SplitsAtWhiteSpaceAndSingleCommas) {
    EXPECT_EQ(TokensOf("skip\n1,2 ,3\r\n\t4", 0), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(TokensOf("skip\n1,,2", 0), (std::vector<std::string>{"1", "", "2"}));
    EXPECT_EQ(TokensOf("a\nb\nc\n 5 6 ", 1), (std::vector<std::string>{"c", "5", "6"}));
    EXPECT_TRUE(TokensOf("only the skipped line", 0).empty());
}

TEST(Tokenizer, LineModeKeepsEveryLine) {
    EXPECT_EQ(TokensOf("a b\r\n\r\n 12.5 \nlast", -1), (std::vector<std::string>{"a b", "", " 12.5 ", "last"}));
}

TEST(Tokenizer, ConvertsNumbersTolerantly) {
    struct TCase {
        const char* Token;
        TNumberStatus Status;
        double Value;
    };
    // A single comma is read as the decimal point and a second one makes the text no number. A
    // value too small for a double, 1E-400, is accepted as 0, while one too large is OutOfRange.
    const TCase cases[] = {
        {"12.5", TNumberStatus::Ok, 12.5},       {"0,25", TNumberStatus::Ok, 0.25},
        {"1,5e3", TNumberStatus::Ok, 1500},      {"1 000", TNumberStatus::Ok, 1000},
        {" 3 ", TNumberStatus::Ok, 3},           {"+7", TNumberStatus::Ok, 7},
        {"-.33", TNumberStatus::Ok, -0.33},      {"5.", TNumberStatus::Ok, 5},
        {"1E-400", TNumberStatus::Ok, 0},        {"1,", TNumberStatus::NotNumber, 0},
        {"1,2,3", TNumberStatus::NotNumber, 0},  {"", TNumberStatus::NotNumber, 0},
        {"inf", TNumberStatus::NotNumber, 0},    {"nan", TNumberStatus::NotNumber, 0},
        {"+-1", TNumberStatus::NotNumber, 0},    {"12a", TNumberStatus::NotNumber, 0},
        {"1e999", TNumberStatus::OutOfRange, 0},
    };
    for (const TCase& test : cases) {
        // Starting at -1, which no case expects, shows that a failed conversion also writes its 0.
        double value = -1;
        EXPECT_EQ(TolerantToFloat(test.Token, value), test.Status) << test.Token;
        EXPECT_DOUBLE_EQ(value, test.Value) << test.Token;
    }
}

TEST(Tokenizer, ErrorsKeepTheLastMessageAndReadingGoesOn) {
    Tparser parser("head\n1.5 x 2.5 1e999", 0);
    EXPECT_EQ(parser.ReadInt(), 2); // 1.5 rounds to the even neighbour
    EXPECT_EQ(parser.ReadFloat(), 0);
    EXPECT_EQ(parser.ErrorText, "Unable to parse. Value \"x\" is not number");
    EXPECT_EQ(parser.ReadFloat(), 2.5);
    parser.ReadFloat();
    EXPECT_EQ(parser.ErrorText, "Unable to parse. Unexpected value or exceeds the limits \"1e999\"");
    EXPECT_EQ(parser.ReadFloat(), 0);
    EXPECT_EQ(parser.ErrorText, "Unable to parse. Unexpected end of the file");
    // There are four tokens but five reads: the read past the end advances the position as well.
    EXPECT_EQ(parser.Position, 5);
    EXPECT_FALSE(parser.Ok);
    EXPECT_THROW(parser.ReadString(), std::out_of_range);
}

// 3000000000 is above 2147483647, the largest 32-bit signed value, so the read gives 0 and clears
// Ok instead of wrapping.
TEST(Tokenizer, IntegersThatDoNotFitAreErrors) {
    Tparser parser("head\n3000000000", 0);
    EXPECT_EQ(parser.ReadInt(), 0);
    EXPECT_FALSE(parser.Ok);
}

TEST(Tokenizer, TokensCanBeReadAgain) {
    Tparser parser("skip\n10 20,30", 0);
    // Passes over 10 and 20, so the next read gives 30.
    parser.Skip(2);
    EXPECT_EQ(parser.ReadFloat(), 30);
    EXPECT_TRUE(parser.SetPos(0));
    EXPECT_EQ(parser.ReadFloat(), 10);
    EXPECT_EQ(parser.Count(), 3);
}

TEST(Tokenizer, SetPosStaysInsideTheTokens) {
    Tparser parser("a\nb\nc", -1);
    EXPECT_TRUE(parser.SetPos(2));
    // Three lines make positions 0 to 2 valid; a refused position leaves the old one in place.
    EXPECT_FALSE(parser.SetPos(3));
    EXPECT_EQ(parser.Position, 2);
    EXPECT_EQ(parser.ErrorText, "Unable to parse. Setpos: List index out of bounds");
}

} // namespace
