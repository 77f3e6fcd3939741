/*
 * Checks the conversions between wide text and code page text, in both directions and for
 * single-byte pages as well as UTF-8. The tables spell out the bytes, so their results do not
 * depend on the machine's settings. The last two tests use the machine's own code page and locale,
 * and keep to ASCII for that reason.
 */
#include <windows.h>

#include "core/text_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextCodes, AnsiToWideCP) {
    struct TCase {
        std::string Text;
        unsigned CodePage;
        std::wstring Wide;
    };
    // A hex escape takes in every hex digit after it, so the literal is split before "d" to keep
    // "\xb3" from swallowing it. The last case passes its length of 3, because a plain literal
    // would end at the null; the conversion has to go by length too.
    const TCase cases[] = {
        {"", 1252, L""},
        {"lamp", 1252, L"lamp"},
        {"caf\xe9 \x80", 1252, L"caf\u00e9 \u20ac"},
        {"\xb3\xf3", 1250, L"\u0142\u00f3"},
        {"\xc5\x81\xc3\xb3"
         "d\xc5\xba",
         CP_UTF8, L"\u0141\u00f3d\u017a"},
        {std::string("a\0b", 3), 1252, std::wstring(L"a\0b", 3)},
    };
    for (const TCase& test : cases) {
        EXPECT_EQ(AnsiToWideCP(test.Text, test.CodePage), test.Wide) << test.Text;
    }
}

TEST(TextCodes, WideToAnsiCP) {
    struct TCase {
        std::wstring Wide;
        unsigned CodePage;
        std::string Text;
    };
    // Unlike the other direction this one can lose text: the ideograph has no place in code page
    // 1252 and comes back as "?".
    const TCase cases[] = {
        {L"", 1252, ""},
        {L"lamp", 1252, "lamp"},
        {L"caf\u00e9 \u20ac", 1252, "caf\xe9 \x80"},
        // Characters that the code page lacks become its default character.
        {L"\u5149", 1252, "?"},
        // A letter and its combining accent become the code page's accented letter.
        {L"cafe\u0301", 1252, "caf\xe9"},
        // UTF-8 takes none of the flags, and is converted without them.
        {L"\u0141\u00f3d\u017a \u5149", CP_UTF8,
         "\xc5\x81\xc3\xb3"
         "d\xc5\xba \xe5\x85\x89"},
    };
    for (const TCase& test : cases) {
        EXPECT_EQ(WideToAnsiCP(test.Wide, test.CodePage), test.Text) << test.Wide;
    }
}

TEST(TextCodes, TheSystemCodePageRoundTrips) {
    // Plain ASCII, which the Windows ANSI code pages share, so the round trip and the exact bytes
    // hold on differently configured machines.
    const std::wstring text = L"C:\\lamps\\Type C 12.ies";
    EXPECT_EQ(AnsiToWide(WideToAnsi(text)), text);
    EXPECT_EQ(WideToAnsi(text), "C:\\lamps\\Type C 12.ies");
}

TEST(TextCodes, LocaleDecimalSeparatorIsTheLocalesOwn) {
    wchar_t separator[8] = {};
    // GetLocaleInfoW returns 0 on failure and otherwise a length that counts the terminating null.
    ASSERT_GT(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8), 0);
    // Above 0x7F the cast to char below would not give the character's code page byte, so there
    // would be nothing valid to compare with.
    if (separator[0] > 0x7F) {
        GTEST_SKIP() << "the locale's separator is not ASCII";
    }
    EXPECT_EQ(LocaleDecimalSeparator(), static_cast<char>(separator[0]));
}

} // namespace
