/*
 * Checks how a numeric error code becomes text for a result line, an error box caption and an
 * error box body. Most expectations are built from SystemErrorText itself, so they hold in
 * whatever language Windows supplies its messages. The two codes of a TResultPair are tried alone
 * and together to pin down which one decides the text.
 */
#include <windows.h>

#include "core/win/system_messages.h"

#include "core/program_title.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A code for which the system has no message.
constexpr DWORD UnknownCode = 0x2000BEEF;

TEST(SystemMessages, SystemErrorText) {
    // ERROR_ACCESS_DENIED serves as a code that the system has a message for; the second argument
    // chooses whether trailing white space is cut off.
    const std::wstring untrimmed = SystemErrorText(ERROR_ACCESS_DENIED, false);
    const std::wstring trimmed = SystemErrorText(ERROR_ACCESS_DENIED, true);
    ASSERT_FALSE(trimmed.empty());
    // Space, tab, CR and LF are all at or below L' ' in value, so one comparison rules out each of
    // them as the last character.
    EXPECT_GT(trimmed.back(), L' ');
    EXPECT_TRUE(untrimmed.starts_with(trimmed));
    // Searching from where the trimmed text ends shows that trimming removed white space and
    // nothing else.
    EXPECT_EQ(untrimmed.find_first_not_of(L" \r\n\t", trimmed.size()), std::wstring::npos);
    EXPECT_NE(SystemErrorText(ERROR_FILE_NOT_FOUND, true), trimmed);
    EXPECT_EQ(SystemErrorText(UnknownCode, true), L"");
    EXPECT_EQ(SystemErrorText(UnknownCode, false), L"");
}

// No arguments are at hand to fill an insert, so the placeholder has to come through as plain text
// instead of making the lookup fail.
TEST(SystemMessages, AMessageWithInsertsKeepsThem) {
    // "%1 is not a valid Win32 application."
    EXPECT_NE(SystemErrorText(ERROR_BAD_EXE_FORMAT, true).find(L"%1"), std::wstring::npos);
}

TEST(SystemMessages, ResultText) {
    const std::wstring format = L"File \"%s\" successfully converted to \"%s\".";
    struct TCase {
        TResultPair Pair;
        std::wstring Text;
    };
    // The system code wins when both are set: {1604, 5} gives the system's "access denied" text,
    // while {1604, 0} gives the program's own. A program code without a text, such as 1300, falls
    // back to "Error" and its number.
    const TCase cases[] = {
        {{0, 0}, format}, // the format unfilled
        {{1604, 0}, L"Unable to export IES to LDT"},
        {{1604, ERROR_ACCESS_DENIED}, SystemErrorText(ERROR_ACCESS_DENIED, true)},
        {{0, ERROR_FILE_NOT_FOUND}, SystemErrorText(ERROR_FILE_NOT_FOUND, true)},
        {{1300, 0}, L"Error 1300"},
    };
    for (const TCase& test : cases) {
        const TexportResults results{L"IEStoLDT", format, L"converted", L"C:\\out.ldt", test.Pair};
        EXPECT_EQ(ResultText(results), test.Text) << test.Pair.ErrorCode << L" " << test.Pair.SystemCode;
    }
}

// The same precedence without a format to fall back on: {0, 0} gives the format in ResultText, but
// the system's message for code 0 here.
TEST(SystemMessages, ResultCodeText) {
    EXPECT_EQ(ResultCodeText({1601, 0}), L"Unable to convert IES TypeA");
    EXPECT_EQ(ResultCodeText({1601, ERROR_ACCESS_DENIED}), SystemErrorText(ERROR_ACCESS_DENIED, true));
    // Both 0: the system's own success message.
    const std::wstring success = ResultCodeText({0, 0});
    EXPECT_FALSE(success.empty());
    EXPECT_EQ(success, SystemErrorText(0, true));
}

TEST(SystemMessages, ErrorBoxCaptionCarriesTheTitleWithItsBlanks) {
    EXPECT_EQ(ErrorBoxCaption(1201), "Error 1201 - Candorix 3.6   ");
    EXPECT_EQ(std::string(TitleText), "Candorix 3.6   ");
}

TEST(SystemMessages, ErrorBoxBodyOfASystemCode) {
    const std::string message = SystemErrorTextA(ERROR_ACCESS_DENIED);
    ASSERT_FALSE(message.empty());
    // With a system code that has a message, the caller's text is dropped and the code follows in
    // decimal after "\rID".
    const std::string body = ErrorBoxBody(ERROR_ACCESS_DENIED, "not shown");
    EXPECT_EQ(body, message + "\rID5");
    // The message keeps its own line break before "\rID".
    EXPECT_TRUE(body.ends_with("\rID5"));
    EXPECT_EQ(body.find("not shown"), std::string::npos);
}

TEST(SystemMessages, ErrorBoxBodyWithoutASystemCodeIsTheText) {
    EXPECT_EQ(ErrorBoxBody(0, "Unable to set file associations."), "Unable to set file associations.");
    // A code that is not 0 counts as a system code even when no message exists for it, so the body
    // is just "\rID536919791" and "x" is not used.
    EXPECT_EQ(ErrorBoxBody(UnknownCode, "x"), "\rID" + std::to_string(UnknownCode));
}

TEST(SystemMessages, ErrorBoxOwnerStartsEmpty) {
    EXPECT_EQ(ErrorBoxOwner.load(), nullptr);
}

} // namespace
