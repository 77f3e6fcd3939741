/*
 * Runs the program with -reg and looks at what it leaves in the registry under the current user's
 * classes. The registry is the real one, so the tests change the associations of the user who runs
 * them, and each ends by running set 0 to remove them. Output and exit code are checked along with
 * the keys.
 */
#include <windows.h>

#include "program_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The default value of a key under the current user's classes; empty when there is none.
std::wstring ClassesDefault(const std::wstring& key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, (L"Software\\Classes\\" + key).c_str(), 0, KEY_QUERY_VALUE, &opened) !=
        ERROR_SUCCESS) {
        return {};
    }
    wchar_t value[1024] = {};
    // Holds back one character of the zeroed buffer: at most 2046 of the 2048 bytes can be filled,
    // so the text ends in a null even if the stored value has none.
    DWORD size = sizeof(value) - sizeof(wchar_t);
    // A null value name asks for the key's default value. One that does not fit gives an error and
    // so reads as empty.
    const LSTATUS read = RegQueryValueExW(opened, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(opened);
    return read == ERROR_SUCCESS ? value : L"";
}

// Tells a missing key from one that exists without a default value; ClassesDefault gives an empty
// text for both.
bool ClassesKeyExists(const std::wstring& key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, (L"Software\\Classes\\" + key).c_str(), 0, KEY_QUERY_VALUE, &opened) !=
        ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(opened);
    return true;
}

// Ignores case, since the same Windows path may be written in different cases by the program and
// by the test. The length -1 means that the text ends at its null.
bool SameText(const std::wstring& first, const std::wstring& second) {
    return CompareStringOrdinal(first.c_str(), -1, second.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// Set 2 is the light grey pair, icon groups 11 and 12 of the program file; set 0 takes everything away again.
TEST(Associations, SetAndRemoved) {
    // This run goes first because the second half of the test needs associations that can be
    // removed.
    TProgramRun run = RunCandorix(L"-reg 2 -p");
    ASSERT_TRUE(run.Finished);
    EXPECT_FALSE(run.LeakReported);
    EXPECT_EQ(run.ExitCode, 0u) << run.Output;
    EXPECT_NE(run.Text().find(L"Icon set:\r\n>> 2\r\n"), std::wstring::npos) << run.Output;
    EXPECT_NE(run.Text().find(L"\r\nCompleted successfully.\r\n"), std::wstring::npos);
    EXPECT_EQ(ClassesDefault(L".ies"), L"Candorix.IES");
    EXPECT_EQ(ClassesDefault(L".ldt"), L"Candorix.LDT");
    EXPECT_TRUE(SameText(ClassesDefault(L"Candorix.IES\\DefaultIcon"), Quoted(CandorixPath()) + L",11"))
        << ClassesDefault(L"Candorix.IES\\DefaultIcon");
    EXPECT_TRUE(SameText(ClassesDefault(L"Candorix.LDT\\DefaultIcon"), Quoted(CandorixPath()) + L",12"));
    EXPECT_TRUE(SameText(ClassesDefault(L"Candorix.IES\\shell\\Open\\command"), Quoted(CandorixPath()) + L" \"%1\""));

    run = RunCandorix(L"-reg 0");
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0u) << run.Output;
    EXPECT_NE(run.Text().find(L"Remove file associations"), std::wstring::npos);
    EXPECT_FALSE(ClassesKeyExists(L"Candorix.IES"));
    EXPECT_FALSE(ClassesKeyExists(L"Candorix.LDT"));
    // The .ies key itself may stay or hold another program's name; it just must not point to the
    // removed class.
    EXPECT_NE(ClassesDefault(L".ies"), L"Candorix.IES");
}

// A set that does not fit in 16 bits is a bad value, not set 0, which would remove the associations.
TEST(Associations, ASetBeyondSixteenBitsIsRefused) {
    // Puts set 1 in place first, so that a wrongly accepted value would have something to remove.
    // The low 16 bits of 65536 are 0, the number that means removal.
    ASSERT_EQ(RunCandorix(L"-reg 1").ExitCode, 0u);
    const TProgramRun run = RunCandorix(L"-reg 65536");
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 1u);
    EXPECT_NE(run.Text().find(L"Command line error: <65536> bad parameter. [1-5] set file associations, 0 - remove"),
              std::wstring::npos)
        << run.Output;
    EXPECT_EQ(ClassesDefault(L".ies"), L"Candorix.IES") << "still set";
    ASSERT_EQ(RunCandorix(L"-reg 0").ExitCode, 0u);
}

} // namespace
