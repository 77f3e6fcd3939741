/*
 * Checks how 3ds Max installations are found by joining two sources: install folders in the
 * registry, and user folders whose "3dsmax.ini" names the same install folder. The fixture clears
 * the product keys around each test and keeps the user folders in a scratch folder, which is
 * passed to FindMaxChoices in place of the real one. A choice appears only when both sources
 * agree. The last test checks the small helpers for version labels, language names and folder
 * tests by themselves.
 */
#include <windows.h>

#include "support/scratch_folder.h"
#include "ui/max_installations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Narrow(const std::wstring& text) {
    return {text.begin(), text.end()};
}

// Made-up installations in the machine's registry, in the 64-bit view that the scan reads; none before and none
// after.
class TMaxRegistry {
public:
    // Clearing at the start removes what an interrupted run may have left. Clearing at the end
    // keeps one test's keys out of the next.
    TMaxRegistry() { Clear(); }
    ~TMaxRegistry() { Clear(); }
    TMaxRegistry(const TMaxRegistry&) = delete;
    TMaxRegistry& operator=(const TMaxRegistry&) = delete;

    // Below "SOFTWARE\Autodesk\".
    static void Write(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
        const HKEY opened = Create(key);
        // The size of a REG_SZ value is given in bytes and includes the closing zero, so "409"
        // takes 4 * 2 = 8 bytes.
        RegSetValueExW(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(opened);
    }
    // Writes a value of the wrong type under a known name, for the case where a folder is expected
    // and a number is found.
    static void WriteNumber(const std::wstring& key, const wchar_t* name, DWORD value) {
        const HKEY opened = Create(key);
        RegSetValueExW(opened, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        RegCloseKey(opened);
    }
    static void MakeKey(const std::wstring& key) { RegCloseKey(Create(key)); }

private:
    static HKEY Create(const std::wstring& key) {
        HKEY created = nullptr;
        // Creates the missing keys on the way as well. Writing below HKEY_LOCAL_MACHINE needs
        // elevated rights, and without them this check fails.
        EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (L"SOFTWARE\\Autodesk\\" + key).c_str(), 0, nullptr, 0,
                                  KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &created, nullptr),
                  ERROR_SUCCESS);
        return created;
    }
    static void Clear() {
        for (const wchar_t* product : {L"SOFTWARE\\Autodesk\\3dsMax", L"SOFTWARE\\Autodesk\\3dsMaxDesign"}) {
            // Takes the whole key of each product with all that lies below it, so these tests
            // belong on a machine without a real installation. A missing key only gives an error
            // code, which is ignored.
            RegDeleteTreeW(HKEY_LOCAL_MACHINE, product);
        }
    }
};

std::string MaxIni(const std::wstring& installPath) {
    return "[Directories]\r\nInstallPath=" + Narrow(installPath) + "\r\n";
}

class TMaxInstallationsTest : public testing::Test {
protected:
    // A user folder below the made-up Autodesk folder, holding a "3dsmax.ini" that names the installation.
    void UserFolder(const std::wstring& folder, const std::wstring& installPath) const {
        Scratch.Write(L"Autodesk\\" + folder + L"\\3dsmax.ini", MaxIni(installPath));
    }
    // Ends in a backslash, so the expected user folders can be formed by simply appending to it.
    std::wstring AppData() const { return Scratch.Path(L"Autodesk\\"); }

    const TMaxRegistry Registry;
    const TScratchFolder Scratch;
};

TEST_F(TMaxInstallationsTest, OnlyDesignInstalledListsTheDesignVersionsWithTheirLanguages) {
    // An older version keeps folder and language in the version key itself. The later ones below
    // have a subkey for each language, with its code after the colon.
    TMaxRegistry::Write(L"3dsMaxDesign\\9.0", L"Installdir", L"C:\\Max9\\");
    TMaxRegistry::Write(L"3dsMaxDesign\\9.0", L"Language", L"409");
    TMaxRegistry::Write(L"3dsMaxDesign\\14.0\\MAX-1:407", L"Installdir", L"C:\\NoUserFolder");
    TMaxRegistry::Write(L"3dsMaxDesign\\14.0\\MAX-1:40C", L"Installdir", L"C:\\Max2012");
    TMaxRegistry::Write(L"3dsMaxDesign\\14.0\\MAX-1:4FF", L"Installdir", L"C:\\Max2012x");
    TMaxRegistry::Write(L"3dsMaxDesign\\Settings", L"Installdir", L"C:\\NotAVersion");
    // The ini may name the folder in another case and without its backslash; a version folder may hold the ini
    // itself.
    UserFolder(L"3dsMaxDesign\\9 - 32bit", L"c:\\max9");
    UserFolder(L"3dsMaxDesign\\2012 - 64bit\\deu", L"C:\\Other\\");
    UserFolder(L"3dsMaxDesign\\2012 - 64bit\\fra", L"C:\\Max2012\\");
    UserFolder(L"3dsMaxDesign\\2012 - 64bit\\xyz", L"C:\\Max2012x\\");
    // A 3ds Max folder of that version is not a Design one.
    UserFolder(L"3dsMax\\2012 - 64bit\\deu", L"C:\\NoUserFolder\\");

    const std::vector<TMaxChoice> choices = FindMaxChoices(AppData());
    // Five keys name a folder and three are left. The one for 407 has no Design ini that names its
    // folder, and "Settings" is not a version.
    ASSERT_EQ(choices.size(), 3u);
    // The registry gives the versions and their languages in the order of their names.
    EXPECT_EQ(choices[0].Caption, L"3ds Max Design 2012 (French)");
    // The root folder keeps the spelling of the registry, here without a closing backslash, while
    // the user folder always gets one in these results.
    EXPECT_EQ(choices[0].Dirs.RootDir, L"C:\\Max2012");
    EXPECT_EQ(choices[0].Dirs.UserDir, AppData() + L"3dsMaxDesign\\2012 - 64bit\\fra\\");
    EXPECT_EQ(choices[1].Caption, L"3ds Max Design 2012 (4FF)");
    EXPECT_EQ(choices[1].Dirs.UserDir, AppData() + L"3dsMaxDesign\\2012 - 64bit\\xyz\\");
    EXPECT_EQ(choices[2].Caption, L"3ds Max Design 9 (English)");
    EXPECT_EQ(choices[2].Dirs.RootDir, L"C:\\Max9\\");
    EXPECT_EQ(choices[2].Dirs.UserDir, AppData() + L"3dsMaxDesign\\9 - 32bit\\");
}

// Both products have a complete pair of registry key and ini, so the Design one is left out only
// because 3ds Max was found.
TEST_F(TMaxInstallationsTest, WithBothProductsOnlyMaxIsListed) {
    TMaxRegistry::Write(L"3dsMax\\14.0", L"Installdir", L"C:\\Max");
    TMaxRegistry::Write(L"3dsMaxDesign\\14.0", L"Installdir", L"C:\\Design");
    UserFolder(L"3dsMax\\2012 - 64bit\\enu", L"C:\\Max");
    UserFolder(L"3dsMaxDesign\\2012 - 64bit\\enu", L"C:\\Design");

    const std::vector<TMaxChoice> choices = FindMaxChoices(AppData());
    ASSERT_EQ(choices.size(), 1u);
    // A version key without "Language" names no language.
    EXPECT_EQ(choices[0].Caption, L"3ds Max 2012 ()");
    EXPECT_EQ(choices[0].Dirs.UserDir, AppData() + L"3dsMax\\2012 - 64bit\\enu\\");
}

TEST_F(TMaxInstallationsTest, VersionKeysWithoutAFolderStayInTheListButFindNothing) {
    TMaxRegistry::MakeKey(L"3dsMax\\15.0\\MAX-1:409");
    TMaxRegistry::WriteNumber(L"3dsMax\\16.0", L"Installdir", 7);
    Tarr3dsInfo list;
    // The result tells whether any folder was found, not whether the list has entries: two
    // versions are listed, yet it is false.
    EXPECT_FALSE(FindMaxInstallations(MaxProductKey, list, false));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Version, 15);
    EXPECT_TRUE(list[0].Dirs.empty());
    EXPECT_EQ(list[1].Version, 16);
    EXPECT_TRUE(list[1].Dirs.empty());

    // So the Design scan runs, and with no Design either nothing is offered.
    EXPECT_TRUE(FindMaxChoices(AppData()).empty());
    // There are no Design keys, so nothing is added, and the two entries of the first scan have to
    // be still there.
    EXPECT_FALSE(FindMaxInstallations(MaxDesignProductKey, list, true));
    EXPECT_EQ(list.size(), 2u) << "appended to, never cleared";
}

TEST(MaxInstallations, NamesAndFolders) {
    EXPECT_EQ(VersionLabel(9), 9);
    EXPECT_EQ(VersionLabel(14), 2012);
    EXPECT_EQ(LanguageName(L"409"), L" (English)");
    // The code is matched without regard to case. An unknown one is shown as it stands, and an
    // empty one leaves the bare brackets seen in "3ds Max 2012 ()". The leading space lets the
    // name be appended directly to the version.
    EXPECT_EQ(LanguageName(L"40c"), L" (French)");
    EXPECT_EQ(LanguageName(L"804"), L" (Simplified Chinese)");
    EXPECT_EQ(LanguageName(L"4FF"), L" (4FF)");
    EXPECT_EQ(LanguageName(L""), L" ()");

    const TScratchFolder scratch;
    scratch.Write(L"root\\3dsmax.exe", "MZ");
    scratch.Write(L"user\\3dsmax.ini", MaxIni(L"C:\\Max"));
    scratch.MakeFolder(L"empty");
    // Either file is enough to mark a folder: the program in the first, the ini in the second. A
    // closing backslash makes no difference.
    EXPECT_TRUE(IsMaxFolder(scratch.Path(L"root")));
    EXPECT_TRUE(IsMaxFolder(scratch.Path(L"user\\")));
    EXPECT_FALSE(IsMaxFolder(scratch.Path(L"empty")));
    // Differs from the ini in case and in the closing backslash, and still has to match.
    EXPECT_TRUE(MaxIniMatches(scratch.Path(L"user\\3dsmax.ini"), L"c:\\max\\"));
    EXPECT_FALSE(MaxIniMatches(scratch.Path(L"user\\3dsmax.ini"), L"C:\\Max2"));
    // The ini does not exist here. An empty path completed with a backslash would equal the one
    // asked for, so a missing entry must not count as a match.
    EXPECT_FALSE(MaxIniMatches(scratch.Path(L"empty\\3dsmax.ini"), L"\\"));
}

} // namespace
