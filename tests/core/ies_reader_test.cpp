/*
 * Feeds small IES texts to the reader and checks the record that comes out. Most tests join a
 * header to the shared NumericBlock, so that only the header varies; the others damage or reshape
 * the numbers. ReadText goes through the loader, which reports a failure inside the record, while
 * the TILT test also builds Tiesfile directly and sees the exception.
 */
#include "grid_fixtures.h"

#include "core/ies_reader.h"

#include <gtest/gtest.h>

namespace {

// The counts 3 and 2 in the first line announce three vertical angles, two planes and 2 x 3 = 6
// intensities. They have to change together with the rows below them.
constexpr std::string_view NumericBlock = "1 1000 1 3 2 1 2 0.1 0.2 0.3\n1 1 36.5\n0 45 90\n0 90\n"
                                          "100 50 0\n100 40 0\n";

std::string File(std::string_view header) {
    return std::string(header) + std::string(NumericBlock);
}

TEST(IesReader, SortsTheHeaderIntoItsLines) {
    const TiesData data = ReadText(L"a.ies", File("IESNA:LM-63-2002\r\n[TEST] ABC\r\n[manufac]  XYZ\r\n[MORE] text\r\n"
                                                  "[LUMINAIRE] Lum\r\n[LUMCAT] Cat\r\n[LAMPCAT] LC\r\n[LAMP] L\r\n"
                                                  "[OTHER]\r\nTILT=NONE\r\n"));
    ASSERT_FALSE(data.Ies.Invalid) << data.Info[0];
    // Keywords match in either case and the blanks before a value are dropped. LAMP comes before
    // LAMPCAT here, whatever their order in the file, and lines without a place of their own
    // gather after the "*".
    EXPECT_EQ(data.Info, (std::vector<std::string>{"", "a.ies", "ABC", "XYZ", "Lum", "Cat", "L", "LC",
                                                   "*\r\n[MORE] text\r\n[OTHER]"}));
    EXPECT_EQ(data.Kind, TFileKind::Ies);
    EXPECT_EQ(data.Ies.NumV, 3);
    EXPECT_EQ(data.Ies.NumH, 2);
    EXPECT_EQ(data.Ies.Watts, 36); // halves to even
    EXPECT_EQ(data.Ies.Candela[1], (TValues{100, 40, 0}));
    EXPECT_EQ(data.Ies.HAngles, (TValues{0, 90}));
}

TEST(IesReader, TakesTheLabelledLinesOfOldFilesAsFallbacks) {
    // The catalog number has to end before LM-DATE, which shares its line, and the lamp loses the
    // blanks on both sides.
    const TiesData data = ReadText(L"old.ies", File("IESNA91\nDESCR.-1 : Old lum\nLM-NO.   : 42 LM-DATE 1990\n"
                                                    "LAMP     :  Sodium \ntilt=none\n"));
    ASSERT_FALSE(data.Ies.Invalid);
    EXPECT_EQ(data.Info[InfoLuminaire], "Old lum");
    EXPECT_EQ(data.Info[InfoLuminaireCatalog], "42");
    EXPECT_EQ(data.Info[InfoLamp], "Sodium");
}

TEST(IesReader, TiltVariants) {
    // The named tilt file does not exist here: its name is only noted, and the numbers after the
    // line are still read.
    const Tiesfile named("x\nTILT= lamp.tlt\n" + std::string(NumericBlock), false);
    EXPECT_EQ(named.TiltKind, 2);
    EXPECT_EQ(named.TiltFile, "lamp.tlt");
    EXPECT_TRUE(named.Loaded);

    // The included tilt data is a geometry number, a count of 3, three angles and three factors.
    // If the reader took one number too few or too many, the counts after it would shift and NumV
    // would not be 3.
    const Tiesfile included("x\nTILT=INCLUDE\n1\n3\n0 45 90\n1 0.9 0.8\n" + std::string(NumericBlock), false);
    EXPECT_TRUE(included.Loaded);
    EXPECT_EQ(included.Data.TiltAngles, (TValues{0, 45, 90}));
    EXPECT_EQ(included.Data.NumV, 3);

    EXPECT_THROW(Tiesfile("x\nTILT\n", true), TPhotometricFileError);
    const TiesData missing = ReadText(L"m.ies", "x\nTILT\n1 2 3");
    EXPECT_TRUE(missing.Ies.Invalid);
    EXPECT_EQ(missing.Info, (std::vector<std::string>{"Bad IES file format: TILT not found!", "m.ies"}));
}

TEST(IesReader, ReadsTheNumbersWhateverTheLineBreaks) {
    std::string block(NumericBlock);
    for (char& ch : block) {
        // Commas separate numbers just as line breaks do, so the whole block becomes a single
        // line.
        ch = ch == '\n' ? ',' : ch;
    }
    const TiesData data = ReadText(L"c.ies", "TILT=NONE\n" + block);
    ASSERT_FALSE(data.Ies.Invalid) << data.Info[0];
    EXPECT_EQ(data.Ies.Candela[0], (TValues{100, 50, 0}));
}

TEST(IesReader, MarksItsOwnChangeLine) {
    EXPECT_TRUE(ReadText(L"c.ies", File("[_CHANGED] File saved with Candorix 3.6 (Brimwald)\nTILT=NONE\n")).Changed);
    // The keyword alone is not enough, since other programs may write it too.
    EXPECT_FALSE(ReadText(L"c.ies", File("[_CHANGED] File saved elsewhere\nTILT=NONE\n")).Changed);
}

// Every refused file says why, and no count asks for more memory than the file can fill.
TEST(IesReader, RefusesDamagedFilesWithAReason) {
    struct TCase {
        const char* Numbers;
        const char* Reason;
    };
    // The first case announces 6 intensities and holds 4. 65537 would wrap to a plausible 1 in 16
    // bits, so the range has to be checked before the value is narrowed. 30000 x 30000 would be
    // 900 million intensities, yet the text ends among the angles. 1e999 is beyond the range of a
    // double.
    const TCase cases[] = {
        {"1 1000 1 3 2 1 2 0 0 0 1 1 10 0 45 90 0 90 100 50 0 100", "Unexpected end of the file"},
        {"1 1000 1 0 2 1 2 0 0 0 1 1 10 0 90", "vertical angles is out of range"},
        {"1 1000 1 -3 2 1 2 0 0 0 1 1 10", "vertical angles is out of range"},
        {"1 1000 1 65537 1 1 2 0 0 0 1 1 10", "vertical angles is out of range"},
        {"1 1000 1 30000 30000 1 2 0 0 0 1 1 10 0 1 2", "Unexpected end of the file"},
        {"70000 1000 1 1 1 1 2 0 0 0 1 1 10 0 0 5", "number of lamps is out of range"},
        {"1 1000 1 1 1 1e999 2 0 0 0 1 1 10 0 0 5", "exceeds the limits"},
        {"1 1000 1 1 1 1 2 0 0 0 1 1 10 0 0 x", "\"x\" is not number"},
    };
    for (const TCase& test : cases) {
        const TiesData data = ReadText(L"bad.ies", std::string("TILT=NONE\n") + test.Numbers);
        EXPECT_TRUE(data.Ies.Invalid) << test.Numbers;
        EXPECT_NE(data.Info[InfoError].find(test.Reason), std::string::npos) << data.Info[InfoError];
        // A refused record keeps just the reason and the file name.
        EXPECT_EQ(data.Info.size(), 2u);
    }
}

TEST(IesReader, PassesOverAByteOrderMarkAndTrailingText) {
    // Reading stops after the six announced intensities, so END is not taken for a bad number.
    const TiesData data =
        ReadText(L"b.ies", "\xEF\xBB\xBFIESNA:LM-63-1995\nTILT=NONE\n" + std::string(NumericBlock) + "END\x1A");
    ASSERT_FALSE(data.Ies.Invalid) << data.Info[0];
}

} // namespace
