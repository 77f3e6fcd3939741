/*
 * Checks how a photometric record is created, summarised, copied and queried, with records built
 * in memory instead of read from files. A record from CreateIesData starts unread and invalid, so
 * tests that need a valid one clear Ies.Invalid themselves. Info is read by index and its length
 * varies: two entries in a new record, nine once there are header lines.
 */
#include "core/photometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Photometry, ANewRecordTakesItsKindFromTheExtension) {
    struct TCase {
        const wchar_t* Name;
        TFileKind Kind;
    };
    // The text after the last dot of the file name decides, in upper or lower case. A dot in the
    // folder, as in "a.ies\lamp", gives no kind.
    const TCase cases[] = {
        {L"lamp.ies", TFileKind::Ies},       {L"LAMP.IES", TFileKind::Ies}, {L"panel.Ldt", TFileKind::Ldt},
        {L"lamp.ies.txt", TFileKind::Other}, {L"lamp", TFileKind::Other},   {L"a.ies\\lamp", TFileKind::Other},
    };
    for (const TCase& test : cases) {
        const TiesData data = CreateIesData(test.Name);
        EXPECT_EQ(data.Kind, test.Kind) << test.Name;
        EXPECT_EQ(data.FileName, test.Name);
        EXPECT_EQ(data.State, TLoadState::NotRead);
        EXPECT_TRUE(data.Ies.Invalid);
        // Stops the test here on a wrong size, because the next line indexes the list.
        ASSERT_EQ(data.Info.size(), 2u);
        EXPECT_EQ(data.Info[InfoError], "");
    }
    EXPECT_EQ(CreateIesData(L"LAMP.IES").Info[InfoFileName], "LAMP.IES");
}

// Each catalog line comes before the name it belongs to. The flag chooses between readable labels
// and the bracketed keywords.
TEST(Photometry, HeaderSummaryListsTheKeywordLinesInItsOwnOrder) {
    std::vector<std::string> info(9);
    info[InfoTest] = "T-1";
    info[InfoManufacturer] = "Maker";
    info[InfoLuminaire] = "Downlight";
    info[InfoLuminaireCatalog] = "DL-1";
    info[InfoLamp] = "LED";
    info[InfoLampCatalog] = "L-2";
    EXPECT_EQ(HeaderSummary(info, true), "Test: T-1\r\nManufacturer: Maker\r\nLuminaire catalog: DL-1\r\n"
                                         "Luminaire: Downlight\r\nLamp catalog: L-2\r\nLamp: LED");
    EXPECT_EQ(HeaderSummary(info, false), "[TEST] T-1\r\n[MANUFAC]  Maker\r\n[LUMCAT] DL-1\r\n"
                                          "[LUMINAIRE] Downlight\r\n[LAMPCAT] L-2\r\n[LAMP] LED");

    // Empty entries leave no line and no line break behind, so a single entry gives a single line
    // without an end.
    std::vector<std::string> testOnly(9);
    testOnly[InfoTest] = "ABC";
    EXPECT_EQ(HeaderSummary(testOnly, true), "Test: ABC");
    EXPECT_EQ(HeaderSummary(testOnly, false), "[TEST] ABC");
    EXPECT_EQ(HeaderSummary(std::vector<std::string>(9), true), "");
    // With two entries the header indexes lie past the end of the list; the summary must be empty
    // and not read there.
    EXPECT_EQ(HeaderSummary({"", "name"}, false), ""); // a record that was never read
}

TEST(Photometry, ACopySplitsItsLinesAndSharesNoArrays) {
    TiesData source = CreateIesData(L"a.ies");
    // The ninth entry packs three lines into one string. The copy splits it at the line breaks, so
    // 9 entries become 11 while the earlier ones keep their indexes.
    source.Info = {"", "a.ies", "", "", "", "", "", "", "*\r\n[MORE] one\r\n[OTHER] two"};
    source.Ies.Invalid = false;
    source.Ies.HAngles = {0, 90};
    source.Ies.Candela = {{1, 2}, {3, 4}};

    TiesData copy = CopyIesData(source);
    EXPECT_EQ(copy.Info,
              (std::vector<std::string>{"", "a.ies", "", "", "", "", "", "", "*", "[MORE] one", "[OTHER] two"}));
    // Writing to the copy and then reading the source shows sharing: the source would hold 9 and
    // 45 instead of 1 and 90.
    copy.Ies.Candela[0][0] = 9;
    copy.Ies.HAngles[1] = 45;
    EXPECT_EQ(source.Ies.Candela[0][0], 1);
    EXPECT_EQ(source.Ies.HAngles[1], 90);
    EXPECT_EQ(copy.Kind, source.Kind);
}

TEST(Photometry, TypeTestAndZeroPlane) {
    TiesData data = CreateIesData(L"a.ies");
    data.Ies.PhotType = 2;
    // The type matches the mask here, so the refusal comes from Invalid alone.
    EXPECT_FALSE(IsIesDataOfType(&data, PhotTypeBit(2))) << "invalid";
    data.Ies.Invalid = false;
    EXPECT_TRUE(IsIesDataOfType(&data, PhotTypeBit(1) | PhotTypeBit(2)));
    EXPECT_FALSE(IsIesDataOfType(&data, PhotTypeBit(1)));
    EXPECT_FALSE(IsIesDataOfType(nullptr, 0xFF));
    // Even a mask with its eight low bits set must not accept type 9.
    data.Ies.PhotType = 9;
    EXPECT_FALSE(IsIesDataOfType(&data, 0xFF));

    tIES ies;
    ies.Invalid = false;
    // Without a plane at 0 the answer is index 0 as well, so 0 does not prove that such a plane
    // exists.
    ies.HAngles = {90, 135, 180};
    EXPECT_EQ(IndexOfZeroHPlane(ies), 0);
    ies.HAngles = {-90, 0, 90};
    EXPECT_EQ(IndexOfZeroHPlane(ies), 1);
    ies.Invalid = true;
    EXPECT_EQ(IndexOfZeroHPlane(ies), 0);
}

TEST(Photometry, TextAfterLabel) {
    const std::string text = "x\r\nLM-NO.   :  1234 LM-DATE 2001\r\nDESCR.-1 : Wall washer \r\nend";
    // The third argument ends the value early; when it is empty the value runs to the end of its
    // line. Blanks around the value are dropped, and a label that is not found gives an empty
    // text.
    EXPECT_EQ(TextAfterLabel("LM-NO.   :", text, "LM-DATE"), "1234");
    EXPECT_EQ(TextAfterLabel("LM-NO.   :", text, ""), "1234 LM-DATE 2001");
    EXPECT_EQ(TextAfterLabel("DESCR.-1 :", text, ""), "Wall washer");
    EXPECT_EQ(TextAfterLabel("LAMP     :", text, ""), "");
}

} // namespace
