/*
 * Writes records as IES text and reads them back to see what survives. IesFileText is checked in
 * memory, while FixAndSaveIes, SaveAsIes and BatchFixIes write into a scratch folder and report
 * through TexportResults. The last test compares keyword lines taken from the raw input with those
 * in both kinds of output.
 */
#include "grid_fixtures.h"

#include "core/ies_writer.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// On the grid used for the round trip the values have up to four decimals, such as 1234.5678 at
// (0, 0). The exact comparison of Candela therefore fails if the writer drops a digit.
double Shape(double h, double v) {
    return 1234.5678 - v * 3.25 + h * 0.125;
}

TEST(IesWriter, WritesWhatTheReaderReadsBack) {
    TiesData source = MakeRecord(1, Angles(0, 180, 2.5), Angles(0, 90, 7.5), Shape);
    source.Ies.Lamps = 2;
    source.Ies.Lumens = 1300;
    source.Ies.FluxMult = 2.6;
    source.Ies.Width = -0.25;
    source.Ies.Watts = 41;
    // The last argument is the word that follows "File" in the change line checked below.
    const std::string text = IesFileText(source, 1, L"saved");
    const TiesData back = ReadText(L"back.ies", text);
    ASSERT_FALSE(back.Ies.Invalid) << back.Info[0];
    EXPECT_TRUE(back.Changed);
    EXPECT_EQ(back.Ies.Candela, source.Ies.Candela);
    EXPECT_EQ(back.Ies.VAngles, source.Ies.VAngles);
    EXPECT_EQ(back.Ies.Lamps, 2);
    EXPECT_EQ(back.Ies.Lumens, 1300);
    EXPECT_EQ(back.Ies.FluxMult, 2.6);
    EXPECT_EQ(back.Ies.Width, -0.25);
    EXPECT_EQ(back.Ies.Watts, 41);
    for (int line = InfoTest; line <= InfoLampCatalog; ++line) {
        EXPECT_EQ(back.Info[line], source.Info[line]);
    }

    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "IESNA91\r");
    bool sawChange = false;
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), 79u); // 78 and the CR
        if (line.rfind("[_CHANGED]", 0) == 0) {
            sawChange = true;
            EXPECT_EQ(line, "[_CHANGED] File saved with Candorix 3.6 (Brimwald)\r");
            // The change line has to be the last one before TILT.
            std::getline(lines, line);
            EXPECT_EQ(line, "TILT=NONE\r");
        }
    }
    EXPECT_TRUE(sawChange);
}

TEST(IesWriter, WrapsAfterTheLastBlankWithinTheWidth) {
    // Twelve groups of 8 characters make 96. Nine of them end at 72, and the tenth would reach
    // past 78, so the break comes after the ninth blank, which stays on the first line; 24
    // characters remain.
    std::string line;
    for (int i = 0; i < 12; ++i) {
        line += "1234567 ";
    }
    const std::string nine = line.substr(0, 72);
    WrapIesLine(line);
    EXPECT_EQ(line, nine + "\r\n" + "1234567 1234567 1234567 ");
    // The batch form turns the given decimal separator into a point and drops the trailing blank.
    std::string batch = "1,5 2,5 ";
    WrapBatchLine(batch, ',');
    EXPECT_EQ(batch, "1.5 2.5");
}

TEST(IesWriter, SavesAndReportsFailures) {
    const TScratchFolder folder;
    // A type B record, so that saving has to convert it: the result is named grid_C.ies, has type
    // 1 and holds planes around the full circle.
    const TiesData source = MakeRecord(2, Angles(-90, 90, 5), Angles(-90, 90, 5), Shape);

    TexportResults fixed;
    FixAndSaveIes(source, folder.Path(), false, fixed);
    EXPECT_EQ(fixed.Result.ErrorCode, 0);
    EXPECT_EQ(fixed.Result.SystemCode, 0u);
    const TiesData written = ReadText(L"grid_C.ies", folder.Read(L"grid_C.ies"));
    ASSERT_FALSE(written.Ies.Invalid) << written.Info[0];
    EXPECT_EQ(written.Ies.PhotType, 1);
    EXPECT_EQ(written.Ies.HAngles, (TValues{0, 90, 180, 270}));

    TexportResults intoMissingFolder;
    // The subfolder is never created, so the failure comes from the system and shows in
    // SystemCode.
    FixAndSaveIes(source, folder.Path(L"missing\\"), false, intoMissingFolder);
    EXPECT_NE(intoMissingFolder.Result.SystemCode, 0u);

    TexportResults nothing;
    // A null record is refused with a message of its own, and no empty file is left behind.
    SaveAsIes(nullptr, folder.Path(), L"x.ies", L"saved", nothing);
    EXPECT_NE(nothing.Result.ErrorCode, 0);
    EXPECT_EQ(nothing.Message, L"Null or erroneous IES");
    EXPECT_FALSE(folder.Has(L"x.ies"));

    TexportResults batch;
    BatchFixIes(source, folder.Path(), L"batch.ies", batch);
    EXPECT_EQ(batch.Result.ErrorCode, 0);
    const TiesData rounded = ReadText(L"batch.ies", folder.Read(L"batch.ies"));
    ASSERT_FALSE(rounded.Ies.Invalid) << rounded.Info[0];
    EXPECT_EQ(rounded.Ies.Candela[0][1], 1218.32); // 1234.5678 - 5 x 3.25, to two decimals
    EXPECT_EQ(rounded.Ies.HAngles.size(), 4u);
}

// The rotate and convert commands and the command line's writer keep every keyword line that the file had, the
// ones without a place in the record after the six that it names.
TEST(IesWriter, KeepsEveryKeywordLine) {
    const TScratchFolder folder;
    // The planes start at 90, which gives the rotation something to do. The [_CHANGED] line of
    // another tool has to survive, because KeywordLines leaves out only the one that names this
    // program.
    const std::string rotated =
        "IESNA:LM-63-2002\r\n[TEST]R-7\r\n[TESTLAB]Our own lab\r\n[ISSUEDATE]01-JAN-2025\r\n"
        "[MANUFAC]Maker\r\n[DISTRIBUTION]Wide\r\n[MORE]first\r\n[MORE]second\r\n"
        "[_ANYTHING]kept as well\r\n[_CHANGED] by another tool\r\nTILT=NONE\r\n1 1000 1 3 3 1 2 0 0 0\r\n1 1 10\r\n"
        "0 45 90\r\n90 180 270\r\n100 50 0\r\n90 40 0\r\n80 30 0\r\n";
    struct TCase {
        const wchar_t* Name;
        std::string Text;
    };
    const TCase cases[] = {
        {L"direct_indirect.ies", FileBytes(SamplePath(L"direct_indirect.ies"))},
        {L"flood_type_b.ies", FileBytes(SamplePath(L"flood_type_b.ies"))},
        {L"rotated.ies", rotated},
    };
    for (const TCase& sample : cases) {
        SCOPED_TRACE(std::wstring(sample.Name));
        const TiesData source = ReadText(sample.Name, sample.Text);
        ASSERT_FALSE(source.Ies.Invalid) << source.Info[0];
        // Taken from the raw text and not from the record, so a line that the reader loses is
        // noticed as well.
        const std::vector<std::string> expected = KeywordLines(sample.Text);
        // Two empty lists would compare equal and prove nothing.
        ASSERT_GT(expected.size(), 2u);

        TexportResults fixed;
        FixAndSaveIes(source, folder.Path(), false, fixed);
        ASSERT_EQ(fixed.Result.ErrorCode, 0);
        // The file name comes from the Target that the save reported.
        EXPECT_EQ(KeywordLines(folder.Read(fixed.Target)), expected);
        EXPECT_EQ(KeywordLines(BatchIesText(source)), expected);
    }
}

} // namespace
