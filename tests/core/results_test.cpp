/*
 * Pins the texts and success rules by which results reach the user: error codes, batch summaries
 * and messages with file names filled in. A TResultPair holds the program's own ErrorCode next to
 * a SystemCode, and the tests fix how TErrorHelper sets and judges the two. Texts are compared
 * exactly, so a change of wording or of a final full stop has to be made here too.
 */
#include "core/results.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Results, ErrorCodeText) {
    struct TCase {
        std::int32_t Code;
        std::wstring Text;
    };
    // Code 0 means no error and gives an empty text. Some codes end in a full stop and others do
    // not.
    const TCase cases[] = {
        {0, L""},
        {1001, L"Insufficient resources to create bitmap"},
        {1002, L"Insufficient resources to create AA bitmap"},
        {1003, L"Unable to draw grid, unexpected error"},
        {1004, L"Unable to draw photometric, unexpected error"},
        {1102, L"Unable to create initialization file"},
        {1103, L"Unable to create resource files"},
        {1201, L"Unable to set file associations."},
        {1202, L"Unable to delete file associations."},
        {1203, L"Open registry key."},
        {1204, L"Delete registry key."},
        {1205, L"Set registry value."},
        {1206, L"Bad registry name."},
        {1501, L"Unable to render. Unsupported photometric file"},
        {1502, L"Unable to create device context"},
        {1503, L"Unable to create bitmap"},
        {1601, L"Unable to convert IES TypeA"},
        {1602, L"Unable to fix IES (a)"},
        {1603, L"Unable to fix IES (b)"},
        {1604, L"Unable to export IES to LDT"},
        {1605, L"Unable to export LDT to IES"},
        {1606, L"Nothing to do (LDT to LDT)"},
        {1608, L"Unexpected error ID1608"},
        {1609, L"Unexpected error ID1609"},
        {1610, L"TypeC is supported only for rendering"},
        // Codes without a text of their own.
        {1101, L"Error 1101"},
        {1300, L"Error 1300"},
        {1301, L"Error 1301"},
        {1401, L"Error 1401"},
        {1607, L"Error 1607"},
        {1611, L"Error 1611"},
        {1701, L"Error 1701"},
        {-3, L"Error -3"},
    };
    for (const TCase& test : cases) {
        EXPECT_EQ(ErrorCodeText(test.Code), test.Text) << test.Code;
    }
}

// The return value is 0, not the code that was set. The pair starts with both codes non-zero, so a
// SystemCode left as it was would show.
TEST(Results, SetResultCodeClearsTheSystemCode) {
    TResultPair pair{1, 5};
    EXPECT_EQ(TErrorHelper::SetResultCode(pair, 1604), 0);
    EXPECT_EQ(pair.ErrorCode, 1604);
    EXPECT_EQ(pair.SystemCode, 0u);
}

TEST(Results, ResultOkTestsTheCodesOfItsMode) {
    // Mode 0 looks at ErrorCode alone, mode 1 at SystemCode alone and mode 2 at both. With {0, 5}
    // mode 0 therefore passes, while modes 1 and 2 fail.
    const TResultPair systemOnly{0, 5};
    EXPECT_TRUE(TErrorHelper::ResultOk(systemOnly, 0));
    EXPECT_FALSE(TErrorHelper::ResultOk(systemOnly, 1));
    EXPECT_FALSE(TErrorHelper::ResultOk(systemOnly, 2));
    EXPECT_FALSE(TErrorHelper::ResultOk(systemOnly, 3));

    const TResultPair programOnly{1601, 0};
    EXPECT_FALSE(TErrorHelper::ResultOk(programOnly, 0));
    EXPECT_TRUE(TErrorHelper::ResultOk(programOnly, 1));
    EXPECT_FALSE(TErrorHelper::ResultOk(programOnly, 2));

    const TResultPair success{};
    for (const int mode : {0, 1, 2}) {
        EXPECT_TRUE(TErrorHelper::ResultOk(success, mode)) << mode;
    }
    // A mode outside 0 to 2 is never a success, even when both codes are 0.
    EXPECT_FALSE(TErrorHelper::ResultOk(success, -1));
    EXPECT_FALSE(TErrorHelper::ResultOk(success, 3));
}

TEST(Results, BatchSummaryText) {
    struct TCase {
        int Total, Succeeded, Failed, Skipped;
        std::wstring Suffix;
        std::wstring Text;
    };
    // A failure brings in both counts, even "0 skipped"; skips without a failure are named alone.
    // When the three counts are 0 the text is "Nothing was done.", whatever the total, and the
    // suffix is dropped.
    const TCase cases[] = {
        {3, 1, 1, 1, L" See log.", L"1 of 3 file(s) processed (1 failed, 1 skipped). See log."},
        {3, 2, 1, 0, L"", L"2 of 3 file(s) processed (1 failed, 0 skipped)."},
        {3, 2, 0, 1, L"", L"2 of 3 file(s) processed (1 skipped)."},
        {4, 4, 0, 0, L" Done", L"4 file(s) processed successfully. Done"},
        {0, 0, 0, 0, L" Done", L"Nothing was done."},
        {2, 0, 0, 0, L"", L"Nothing was done."},
    };
    for (const TCase& test : cases) {
        EXPECT_EQ(BatchSummaryText(test.Total, test.Succeeded, test.Failed, test.Skipped, test.Suffix), test.Text);
    }
}

TEST(Results, FormatMessageTextFillsTheFirstTwoPlaces) {
    struct TCase {
        std::wstring Format;
        std::wstring Text;
    };
    // The places are filled from left to right. A second text without a place is left out, while a
    // third "%s" and a lone "%" stay as they are, which a printf-style call would not allow.
    const TCase cases[] = {
        {L"File \"%s\" successfully converted to \"%s\".", L"File \"a.ies\" successfully converted to \"b.ldt\"."},
        {L"%s%s", L"a.iesb.ldt"},
        {L"Only %s", L"Only a.ies"},
        {L"%s, %s, %s and 100%", L"a.ies, b.ldt, %s and 100%"},
        {L"No places", L"No places"},
        {L"", L""},
    };
    for (const TCase& test : cases) {
        EXPECT_EQ(FormatMessageText(test.Format, L"a.ies", L"b.ldt"), test.Text) << test.Format;
    }
}

TEST(Results, FormatMessageTextDoesNotSearchTheInsertedTexts) {
    // The first text is itself "%s". Searching again from the start after filling it in would hit
    // that text and give "x -> %s".
    EXPECT_EQ(FormatMessageText(L"%s -> %s", L"%s", L"x"), L"%s -> x");
}

} // namespace
