/*
 * Pins the text rules of the path, command-line, hex and field routines with tables of inputs and
 * expected results. Path functions of one argument go through ExpectPathCases, which names the
 * failing path; the others have a local TCase or direct checks. The tests share no state, so they
 * can run alone and in any order.
 */
#include "core/paths.h"

#include "core/path_cases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An empty path must stay empty: a lone backslash would turn "no folder" into the root of the
// current drive.
TEST(Paths, IncludeTrailingBackslashW) {
    const std::vector<TPathCase> cases = {
        {L"", L""},
        {L"C:\\dir", L"C:\\dir\\"},
        {L"C:\\dir\\", L"C:\\dir\\"},
        {L"dir", L"dir\\"},
    };
    ExpectPathCases(IncludeTrailingBackslashW, cases);
}

TEST(Paths, ExtractFileNameW) {
    const std::vector<TPathCase> cases = {
        {L"C:\\dir\\lamp.ies", L"lamp.ies"},
        {L"lamp.ies", L"lamp.ies"},
        {L"C:\\dir\\", L""},
        {L"", L""},
    };
    ExpectPathCases(ExtractFileNameW, cases);
}

// The result leaves out the dot, and a dot in a folder name does not count. A missing extension
// cannot be told by an empty result, which here comes from a trailing dot.
TEST(Paths, ExtractFileExtW) {
    const std::vector<TPathCase> cases = {
        {L"C:\\dir\\lamp.IES", L"IES"},
        {L"lamp.ldt", L"ldt"},
        {L"C:\\dir\\lamp.tar.gz", L"gz"},
        {L"C:\\dir\\lamp.", L""},
        // Without an extension: the text from the last backslash on, or the whole text.
        {L"C:\\dir\\lamp", L"\\lamp"},
        {L"C:\\dir.x\\lamp", L"\\lamp"},
        {L"lamp", L"lamp"},
    };
    ExpectPathCases(ExtractFileExtW, cases);
}

// The new extension brings its own dot, and the old one is cut from its dot on. That lets a suffix
// be added in the same call: "lamp.ies" with "_R.ies" becomes "lamp_R.ies".
TEST(Paths, ChangeFileExtW) {
    struct TCase {
        std::wstring Path;
        std::wstring Extension;
        std::wstring Expected;
    };
    const TCase cases[] = {
        {L"lamp.ies", L"_R.ies", L"lamp_R.ies"},
        {L"C:\\a.b\\lamp", L"_R.ies", L"C:\\a.b\\lamp_R.ies"},
        {L"C:\\dir\\lamp.ies", L".ldt", L"C:\\dir\\lamp.ldt"},
        {L"C:\\dir\\lamp.x.ies", L".png", L"C:\\dir\\lamp.x.png"},
        {L"C:\\dir\\lamp.ies", L"", L"C:\\dir\\lamp"},
    };
    for (const TCase& test : cases) {
        EXPECT_EQ(ChangeFileExtW(test.Path, test.Extension), test.Expected) << test.Path;
    }
}

TEST(Paths, ChangeFileExtWKeepsPathsLongerThan260Characters) {
    // The stem has 3 + 300 + 5 = 308 characters, so a buffer of MAX_PATH characters anywhere on
    // the way would cut it.
    const std::wstring stem = L"C:\\" + std::wstring(300, L'd') + L"\\lamp";
    EXPECT_EQ(ChangeFileExtW(stem + L".ies", L".ldt"), stem + L".ldt");
}

TEST(Paths, NextParamWDropsQuotesAndSkipsEmptyQuotedParameters) {
    // The x directly after a closing quote still belongs to the same parameter, hence "two
    // wordsx", and the quote that is never closed runs to the end of the line.
    const std::wstring line = L"  \"\" one \"two words\"x \"\"\t\"three";
    std::vector<std::wstring> parameters;
    std::wstring parameter;
    // An empty parameter marks the end of the line. This works because NextParamW passes over ""
    // itself; if it returned it as empty, the loop would stop before "one".
    for (std::size_t position = NextParamW(line, 0, parameter); !parameter.empty();
         position = NextParamW(line, position, parameter)) {
        parameters.push_back(parameter);
    }
    EXPECT_EQ(parameters, (std::vector<std::wstring>{L"one", L"two wordsx", L"three"}));
}

TEST(Paths, ParamCountWAndParamTextW) {
    const std::wstring line = L"\"C:\\Program Files\\Candorix.exe\" \"C:\\my lamps\\lamp.ies\" -png";
    // The program name at index 0 is not counted, so the last valid index equals the count.
    // Indexes outside the line, negative ones included, give an empty text.
    EXPECT_EQ(ParamCountW(line), 2);
    EXPECT_EQ(ParamTextW(line, 0), L"C:\\Program Files\\Candorix.exe");
    EXPECT_EQ(ParamTextW(line, 1), L"C:\\my lamps\\lamp.ies");
    EXPECT_EQ(ParamTextW(line, 2), L"-png");
    EXPECT_EQ(ParamTextW(line, 3), L"");
    EXPECT_EQ(ParamTextW(line, -1), L"");
}

TEST(Paths, ParamCountWCountsUpToTheEnd) {
    // Expected is not a result text here: its length is the expected count, so "abc" stands for 3
    // parameters.
    const TPathCase lines[] = {
        {L"", L""},
        {L"prog.exe", L""},
        {L"prog.exe   ", L""},
        {L"prog.exe a b\tc", L"abc"},
        {L"prog.exe \"\" a", L"a"}, // an empty quoted parameter is skipped, not the end
    };
    for (const TPathCase& test : lines) {
        EXPECT_EQ(ParamCountW(test.Path), static_cast<int>(test.Expected.size())) << test.Path;
    }
}

TEST(Paths, WideToHexAndBack) {
    struct TCase {
        std::wstring Text;
        std::string Hex;
    };
    // Four digits stand for one UTF-16 unit, low byte first: U+20AC is written AC20.
    const TCase cases[] = {
        {L"", ""},
        {L"A", "4100"},
        {L"Ab", "41006200"},
        {L"\u00e9\u20ac", "E900AC20"},
        {L"C:\\d\u00fcr", "43003A005C006400FC007200"},
    };
    for (const TCase& test : cases) {
        EXPECT_EQ(WideToHex(test.Text), test.Hex);
        EXPECT_EQ(HexToWide(test.Hex), test.Text);
    }
}

// Groups decoded before the bad one are kept: "4100zz00" still gives "A". A group that is too
// short counts as bad too.
TEST(Paths, HexToWideTakesLowerCaseAndStopsAtTheFirstBadGroup) {
    EXPECT_EQ(HexToWide("ac20"), L"\u20ac");
    EXPECT_EQ(HexToWide("41006200x"), L"Ab");
    EXPECT_EQ(HexToWide("4100zz00"), L"A");
}

// Positions count from 1 and the start itself is searched: from 2 the comma at 2 is found, from 3
// the one at 4. That leaves 0 free to mean not found.
TEST(Paths, PosCharW) {
    EXPECT_EQ(PosCharW(L"a,b,c", L',', 1), 2u);
    EXPECT_EQ(PosCharW(L"a,b,c", L',', 2), 2u);
    EXPECT_EQ(PosCharW(L"a,b,c", L',', 3), 4u);
    EXPECT_EQ(PosCharW(L"a,b,c", L',', 5), 0u);
    EXPECT_EQ(PosCharW(L"a,b,c", L';', 1), 0u);
    EXPECT_EQ(PosCharW(L"", L',', 1), 0u);
}

// Fields count from 0. An empty field and one past the end both give an empty text, so the result
// does not tell them apart.
TEST(Paths, FieldW) {
    struct TCase {
        std::wstring Text;
        int Index;
        std::wstring Expected;
    };
    const TCase cases[] = {
        {L"a,b,c", 0, L"a"}, {L"a,b,c", 2, L"c"}, {L"a,b,c", 3, L""},  {L"a,,c", 1, L""},
        {L"a,b,", 2, L""},   {L"", 0, L""},       {L"abc", 0, L"abc"}, {L"a,b", -1, L""},
    };
    for (const TCase& test : cases) {
        EXPECT_EQ(FieldW(test.Text, test.Index, L','), test.Expected) << test.Text << L" " << test.Index;
    }
}

TEST(Paths, ReplaceAllW) {
    struct TCase {
        std::wstring Text;
        std::wstring Search;
        std::wstring Replacement;
        std::wstring Expected;
    };
    const TCase cases[] = {
        {L"a.b.c", L".", L",", L"a,b,c"}, {L"aaa", L"aa", L"b", L"ba"}, // from the left, not overlapping
        {L"ab", L"a", L"aa", L"aab"},                                   // the inserted text is not searched again
        {L"x%sy%s", L"%s", L"", L"xy"},   {L"abc", L"", L"x", L"abc"},  // an empty search text changes nothing
        {L"", L"a", L"b", L""},           {L"abc", L"abcd", L"x", L"abc"},
    };
    // Taken by value because ReplaceAllW changes its first argument in place and the table is
    // const.
    for (TCase test : cases) {
        ReplaceAllW(test.Text, test.Search, test.Replacement);
        EXPECT_EQ(test.Text, test.Expected);
    }
}

} // namespace
