/*
 * Checks the text layout for the console and the log. WrapConsoleText breaks lines at the
 * console's width and indents them, and a row that fills the width gets no line end, since the
 * console moves on by itself. AddLogLine and AddTextLine append to a string whose lines end in CR.
 */
#include "batch/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::wstring Repeat(wchar_t ch, std::size_t count) {
    return std::wstring(count, ch);
}

TEST(Console, WrapsToTheConsoleWidth) {
    struct TCase {
        const char* What;
        std::wstring Text;
        int Width;
        int Hanging;
        int Indent;
        std::wstring Wrapped;
    };
    const std::wstring long200 = Repeat(L'a', 80) + Repeat(L'b', 72) + Repeat(L'c', 48);
    // Widths count the indent. With a tab of 4 and a hanging indent of 2, a continued row starts
    // with 8 blanks and has room for 72 characters, which again makes 80.
    const TCase cases[] = {
        {"rows of exactly the width need no line end", long200, 80, 2, 0,
         Repeat(L'a', 80) + Repeat(L' ', 8) + Repeat(L'b', 72) + Repeat(L' ', 8) + Repeat(L'c', 48)},
        {"a line as wide as the console gets no line end", Repeat(L'x', 80) + L"\r", 80, 0, 0, Repeat(L'x', 80)},
        {"a shorter line gets one", L"abc\r", 80, 0, 0, L"abc\r\n"},
        {"empty lines", L"\r\rA", 80, 0, 0, L"\r\n\r\nA"},
        {"a wrapped line that ends short gets a line end", Repeat(L'x', 90) + L"\r", 80, 1, 0,
         Repeat(L'x', 80) + L"    " + Repeat(L'x', 10) + L"\r\n"},
        {"indent before each line, not before empty ones", L"a\r\rb", 80, 0, 1, L"    a\r\n\r\n    b"},
        {"the LF of a CR LF and leading tabs go", L"a\r\n\t\tb", 80, 0, 0, L"a\r\nb"},
        {"a tab inside a line stays", L"1:\tx", 80, 0, 0, L"1:\tx"},
        {"no width, no wrapping", Repeat(L'x', 300) + L"\r", 0, 2, 1, L"    " + Repeat(L'x', 300) + L"\r\n"},
    };
    for (const TCase& test : cases) {
        EXPECT_EQ(WrapConsoleText(test.Text, test.Width, 4, test.Hanging, test.Indent), test.Wrapped) << test.What;
    }
}

// A hanging indent as wide as the console or wider once made the wrapping loop for ever.
TEST(Console, WrappingEndsForAnyWidth) {
    const std::wstring text = Repeat(L'z', 57) + L"\r" + Repeat(L'y', 13);
    for (int width = -1; width <= 20; ++width) {
        // With a tab of 4, the hanging indent reaches 24 columns, more than the widest console
        // tried here.
        for (int hanging = 0; hanging <= 6; ++hanging) {
            const std::wstring wrapped = WrapConsoleText(text, width, 4, hanging, 1);
            std::wstring letters;
            for (const wchar_t ch : wrapped) {
                if (ch == L'z' || ch == L'y') {
                    letters += ch;
                }
            }
            // Blanks and line ends may differ with the width, but no letter may be lost or
            // doubled.
            EXPECT_EQ(letters, Repeat(L'z', 57) + Repeat(L'y', 13)) << width << " " << hanging;
        }
    }
}

TEST(Console, LogLinesTakeTabsAndLineEnds) {
    std::wstring log;
    AddLogLine(log, L"a\rb", 1, false, false, 2);
    AddLogLine(log, L"", 2, false, false, 0);
    AddLogLine(log, L"\rc", 1, false, false, 0);
    AddTextLine(log, L"d", false, false);
    // The first call gives "\ta\r\tb\r", the second its two tabs and a line end, the third
    // "\t\r\tc\r". An empty line gets its tabs too.
    EXPECT_EQ(log, L"\ta\r\tb\r\t\t\r\t\r\tc\rd\r");

    std::wstring stamped;
    AddTextLine(stamped, L"e", true, false);
    // The bracket and the four characters at the end need five; with fewer than four, substr would
    // throw.
    ASSERT_GE(stamped.size(), 5u);
    EXPECT_EQ(stamped.front(), L'[');
    EXPECT_EQ(stamped.substr(stamped.size() - 4), L"] e\r");
}

} // namespace
