/*
 * Checks how a command line becomes a Tbatchfile and how the helpers around the parser treat
 * names, paths and quoting. Parse splits a test line at blanks, feeds it to TcmdParser and returns
 * the job, so most tests are a line and the fields it must produce. For a faulty line the job's
 * Outcome says which argument stopped the parser, in which row and how many values were still due.
 * The last tests send quoted text through SplitCommandLine, which must give back what
 * QuoteArgument was given.
 */
#include "batch/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Cuts at white space and knows no quotes, so the test lines can't hold an argument with a blank.
// The program path comes first as one element, although it has a blank itself.
std::vector<std::wstring> Split(const std::wstring& line) {
    std::vector<std::wstring> arguments{L"C:\\Program Files\\Candorix\\Candorix.exe"};
    std::wistringstream words(line);
    for (std::wstring word; words >> word;) {
        arguments.push_back(word);
    }
    return arguments;
}

Tbatchfile Parse(const std::wstring& line) {
    const std::vector<std::wstring> arguments = Split(line);
    // The job is returned by value and so outlives the temporary parser.
    return TcmdParser(line, arguments).Job();
}

TEST(CommandLine, ParsesAnExportWithItsOptions) {
    const Tbatchfile job = Parse(L"-export C:\\in\\a.ies b.png -dim 500");
    EXPECT_TRUE(job.Outcome.ParseOk);
    EXPECT_EQ(job.Outcome.ErrorCode, 0);
    EXPECT_EQ(job.Command, RowExport);
    EXPECT_EQ(job.Width, 500);
    // A single number after -dim sets both width and height.
    EXPECT_EQ(job.Height, 500);
    EXPECT_EQ(job.Format, FormatPng);
    EXPECT_EQ(job.Kind, 1);
    EXPECT_EQ(job.Source, L"C:\\in\\a.ies");
    // A bare destination name lands in the source's folder.
    EXPECT_EQ(job.Destination, L"C:\\in\\b.png");
    // The set holds one bit for each option, at the position of its row number.
    EXPECT_EQ(job.Options, 1u << RowExport | 1u << RowDim);
}

// Each line fails with its code at its argument, with the row being parsed and the values still expected.
TEST(CommandLine, ErrorsStopTheWalk) {
    // Offending is the argument that failed or, when the line ends too early, the name of the
    // missing value. Pending includes the failing value itself: in "-mc 255 256 0" the 255 is
    // taken, 256 fails, and 2 are still due.
    struct TCase {
        std::wstring Line;
        int Code;
        std::wstring Offending;
        int ErrorRow;
        int Pending;
    };
    // In these cases 14 marks a missing or bad value, 13 a value that no option expects, 16 an
    // option where a value is due, 17 a second command and 18 an unknown option. A negative number
    // such as -5 starts like an option and so gives 18. In "-dim 10 20" the 10 completes the
    // option, which leaves 20 over.
    const TCase cases[] = {
        {L"-export a.ies b.bmp -dim", 14, L"dimensions", RowDim, 1},
        {L"-e a.ies b.gif", 14, L"b.gif", RowExport, 1},
        {L"-e a.ies b", 14, L"b", RowExport, 1},
        {L"-export a.ies b.png -folder x y png", 17, L"-folder", RowExport, 0},
        {L"-export a.ies", 14, L"dest file", RowExport, 1},
        {L"-f in out", 14, L"bmp|png|jpg|ies|ldt", RowFolder, 1},
        {L"-ds 0", 14, L"0", RowDist, 1},
        {L"-ds 101", 14, L"101", RowDist, 1},
        {L"-bm 0", 14, L"0", RowBrMult, 1},
        {L"-mc 255 256 0", 14, L"256", RowMainColor, 2},
        {L"-c1 1 2 3", 14, L"1", RowColor1, 3},
        {L"-c2 0 0 0", 14, L"0", RowColor2, 3},
        {L"-offset -5 7", 18, L"-5", RowOffset, 2},
        {L"-render 5", 13, L"5", RowRender, 0},
        {L"-dim 10 20", 13, L"20", RowDim, 0},
        {L"lamp.ies", 13, L"lamp.ies", RowValue, 0},
        {L"-exp a.ies b.png", 18, L"-exp", RowValue, 0},
        {L"--export a.ies b.png", 18, L"--export", RowValue, 0},
        {L"-p -unknown", 18, L"-unknown", RowPrompt, 0},
        {L"-e a.ies -render", 16, L"-render", RowExport, 1},
        {L"-reg 1 -3ds C:\\max", 17, L"-3ds", RowRegFa, 0},
        // Numbers are not wrapped to 16 bits: 65536 would remove the associations, 70000 would mean 4464.
        {L"-reg 65536", 14, L"65536", RowRegFa, 1},
        {L"-dim 70000", 14, L"70000", RowDim, 1},
        {L"-dim 0", 14, L"0", RowDim, 1},
        {L"-ds 65537", 14, L"65537", RowDist, 1},
        {L"-resp 4294967296 1 1", 14, L"4294967296", RowResp, 3},
        {L"-resp 1 2 99999999999", 14, L"99999999999", RowResp, 1},
        {L"-offset 2147483648 0", 14, L"2147483648", RowOffset, 2},
    };
    for (const TCase& test : cases) {
        const Tbatchfile job = Parse(test.Line);
        SCOPED_TRACE(test.Line);
        EXPECT_FALSE(job.Outcome.ParseOk);
        EXPECT_EQ(job.Outcome.ErrorCode, test.Code);
        EXPECT_EQ(job.Outcome.Offending, test.Offending);
        EXPECT_EQ(job.Outcome.ErrorRow, test.ErrorRow);
        EXPECT_EQ(job.Outcome.Pending, test.Pending);
        // A failed parse gives command 1 whatever the line asked for, while a line with options
        // alone gives 0.
        EXPECT_EQ(job.Command, 1);
        EXPECT_FALSE(job.Has(test.ErrorRow)) << "the failed option is not in the set";
    }
}

TEST(CommandLine, DimWithoutValueKeepsTheDefaultBeforeAnotherOption) {
    // Here another option follows -dim and the default size stays. At the very end of a line, as
    // in the first case of the error table, the missing value is an error.
    const Tbatchfile job = Parse(L"-dim -render -export a.ies b.bmp");
    EXPECT_TRUE(job.Outcome.ParseOk);
    EXPECT_EQ(job.Width, 300);
    EXPECT_EQ(job.Height, 300);
    EXPECT_TRUE(job.Has(RowRender));
    EXPECT_EQ(job.Format, FormatBmp);
}

TEST(CommandLine, StoresValuesAsTheRowsSay) {
    Tbatchfile job = Parse(L"-mc 255 0 0 -bc 1 2 3 -o 5 +7 -bm 0,5 -ds 100 -i 1 -reg 5");
    ASSERT_TRUE(job.Outcome.ParseOk) << job.Outcome.Offending;
    EXPECT_EQ(job.MainColor.Rgb(), 0xFF0000u);
    EXPECT_EQ(job.MainColor.Blue, 0);
    EXPECT_EQ(job.MainColor.Red, 255);
    EXPECT_EQ(job.BackColor.Rgb(), 0x010203u);
    EXPECT_EQ(job.OffsetX, 5);
    // The vertical offset is stored with its sign turned: +7 becomes -7. The horizontal one is
    // kept as given.
    EXPECT_EQ(job.OffsetY, -7);
    // The multiplier was written with a decimal comma.
    EXPECT_DOUBLE_EQ(job.BrightnessMultiplier, 0.5);
    EXPECT_EQ(job.Distance, 100);
    EXPECT_EQ(job.InfoBits, 29);
    EXPECT_EQ(job.IconSet, 5);
    // Short names work like the long ones, the format name may be in capitals, and patterns with a
    // star are stored as they were typed.
    job = Parse(L"-re 123 2012 4 -l x.txt -f C:\\in\\*.ies C:\\out\\_*r EMF");
    ASSERT_TRUE(job.Outcome.ParseOk) << job.Outcome.Offending;
    EXPECT_EQ(job.ResponseWindow, 123u);
    EXPECT_EQ(job.ResponseMessage, 2012u);
    EXPECT_EQ(job.ResponseWParam, 4);
    EXPECT_EQ(job.LogFile, L"x.txt");
    EXPECT_EQ(job.Command, RowFolder);
    EXPECT_EQ(job.Source, L"C:\\in\\*.ies");
    EXPECT_EQ(job.Destination, L"C:\\out\\_*r");
    EXPECT_EQ(job.Format, FormatEmf);
}

TEST(CommandLine, OptionsWithoutCommand) {
    const Tbatchfile job = Parse(L"-p");
    EXPECT_TRUE(job.Outcome.ParseOk);
    EXPECT_EQ(job.Command, 0);
    EXPECT_NE(job.Outcome.Intro.find(L"Candorix 3.6 \r\r"), std::wstring::npos);
    EXPECT_NE(job.Outcome.Intro.find(L"\r-p\r"), std::wstring::npos) << "the command line, stamped";
}

TEST(CommandLine, MatchesNamesInEitherFormAndCase) {
    for (const wchar_t* argument : {L"-export", L"/EXPORT", L"-e", L"/E", L"-Export"}) {
        EXPECT_EQ(ClassifyArgument(argument), RowExport) << argument;
    }
    EXPECT_EQ(ClassifyArgument(L"export"), RowValue);
    EXPECT_EQ(ClassifyArgument(L""), RowValue);
    // The prefix alone makes it an option, though one without a name, so it is unknown rather than
    // a value.
    EXPECT_EQ(ClassifyArgument(L"-"), RowUnknown);
    EXPECT_EQ(ClassifyArgument(L"/nc"), RowNoConsole);
    EXPECT_EQ(ClassifyArgument(L"-3DS"), Row3dsMax);
}

TEST(CommandLine, OnlyAnOptionSwitchesTheConsoleOff) {
    const auto has = [](std::vector<std::wstring> arguments) { return HasNoConsoleFlag(arguments); };
    EXPECT_TRUE(has({L"C:\\Candorix.exe", L"-e", L"a.ies", L"b.png", L"-nc"}));
    EXPECT_TRUE(has({L"C:\\Candorix.exe", L"/NOCONSOLE"}));
    // "inc" contains the letters of the flag, but without a dash or slash in front it is just a
    // file name.
    EXPECT_FALSE(has({L"C:\\Candorix.exe", L"-e", L"inc", L"b.png"}));
    EXPECT_FALSE(has({L"C:\\Candorix.exe", L"xnoconsole"}));
    EXPECT_FALSE(has({L"/nc"})) << "the program's own path";
}

TEST(CommandLine, InfoBits) {
    struct TCase {
        std::wstring Value;
        std::uint16_t Bits;
    };
    // The digits are read from the left, the first being bit 0: in "00111" bits 2, 3 and 4 are
    // set, which gives 4 + 8 + 16 = 28. A lone 1 gives the same 29 as the unreadable "x". A digit
    // beyond the 16 bits of the field is dropped, so the long value ends as 0.
    const TCase cases[] = {
        {L"1", 29}, {L"00000", 0}, {L"0011111", 124}, {L"00111", 28}, {L"x", 29}, {L"00000000000000000001", 0},
    };
    for (const TCase& test : cases) {
        const Tbatchfile job = Parse(L"-info " + test.Value);
        EXPECT_TRUE(job.Outcome.ParseOk);
        EXPECT_EQ(job.InfoBits, test.Bits) << test.Value;
    }
}

TEST(CommandLine, NamesAndPaths) {
    // The type follows from the last extension in any case: 1 for IES, 2 for LDT, 0 for anything
    // else.
    EXPECT_EQ(SourceTypeFromName(L"C:\\a\\lamp.IES"), 1);
    EXPECT_EQ(SourceTypeFromName(L"lamp.ldt"), 2);
    EXPECT_EQ(SourceTypeFromName(L"lamp.ies.txt"), 0);
    // A name without an extension is no photometric file, also when the name itself is "ies".
    EXPECT_EQ(SourceTypeFromName(L"ies"), 0);
    EXPECT_EQ(SourceTypeFromName(L"C:\\lamps.ies\\ldt"), 0);

    EXPECT_EQ(FindImageFormat(L"JPG", L""), FormatJpeg);
    EXPECT_EQ(FindImageFormat(L"<>", L""), FormatNone);
    // The second argument is a prefix that the name must carry in front of the format. JPEG is
    // known by "jpg" alone.
    EXPECT_EQ(FindImageFormat(L".png", L"."), FormatPng);
    EXPECT_EQ(FindImageFormat(L"jpeg", L""), FormatNone);

    EXPECT_EQ(ResolveDestination(L"C:\\in\\a.ies", L"b.png"), L"C:\\in\\b.png");
    EXPECT_EQ(ResolveDestination(L"C:\\in\\a.ies", L"D:\\out\\b.png"), L"D:\\out\\b.png");
    // The source has no folder to lend, so the destination stays as it is.
    EXPECT_EQ(ResolveDestination(L"a.ies", L"b.png"), L"b.png");

    // A destination named like a format but without a dot is no format.
    EXPECT_EQ(Parse(L"-e a.ies png").Outcome.ErrorCode, 14);
}

TEST(CommandLine, SplitsAsTheSystemDoes) {
    const std::vector<std::wstring> arguments =
        SplitCommandLine(L"\"C:\\Program Files\\Candorix.exe\" -e \"C:\\Lampen Übersicht ЖЁ\\a b.ies\" x.png");
    ASSERT_EQ(arguments.size(), 4u);
    EXPECT_EQ(arguments[2], L"C:\\Lampen Übersicht ЖЁ\\a b.ies");
}

// Whatever a folder is called, the quoted argument comes back from the system's splitter as it went in, and the
// arguments after it stay where they were.
TEST(CommandLine, AQuotedArgumentSurvivesTheSplitter) {
    const wchar_t* const awkward[] = {
        L"C:\\",
        L"\\\\server\\share\\",
        L"C:\\3ds Max 2012\\",
        L"C:\\a\\\\",
        L"C:\\say \"hi\"\\x",
        L"C:\\back\\\"slash",
        L"C:\\tab\there",
        L"-3ds",
        L"",
        L"Лампы ЖЁ\\",
    };
    for (const wchar_t* argument : awkward) {
        // The arguments around it show whether the quoting holds. If the last backslash of "C:\"
        // were not doubled, it would escape the closing quote and -nc would become part of the
        // path.
        const std::wstring line = L"Candorix.exe -3ds " + QuoteArgument(argument) + L" -nc";
        SCOPED_TRACE(testing::PrintToString(line));
        const std::vector<std::wstring> split = SplitCommandLine(line.c_str());
        ASSERT_EQ(split.size(), 4u);
        EXPECT_EQ(split[2], argument);
        EXPECT_EQ(split[3], L"-nc");
    }
    EXPECT_EQ(QuoteArgument(L"C:\\"), L"\"C:\\\\\"");
    // A backslash with no quote behind it stays single, also inside quotes.
    EXPECT_EQ(QuoteArgument(L"C:\\Max"), L"\"C:\\Max\"");
}

} // namespace
