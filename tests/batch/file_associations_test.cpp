/*
 * Registers and removes the lamp file types in the real registry and reads the keys back. Put
 * prepares entries of other programs, SetFileAssociations does the work for a set number, where 0
 * means removal, and ReadText and HasKey look at the result. The fixture clears the keys before
 * and after each test, under the current user and under the machine. The tests must therefore run
 * in a registry that may lose its .ies and .ldt entries.
 */
#include <windows.h>

#include "batch/file_associations.h"

#include "core/win/file_system.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

const std::wstring Classes = L"Software\\Classes\\";
const std::wstring FileExts = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\";

// An absent value, one of another type or one too long for the buffer gives nullopt, while a value
// with empty text gives an empty string. The tests rely on that difference. An empty name reads
// the key's default value.
std::optional<std::wstring> ReadText(HKEY root, const std::wstring& key, const std::wstring& name) {
    wchar_t text[1024];
    DWORD size = sizeof(text);
    if (RegGetValueW(root, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::wstring(text);
}

std::optional<std::wstring> ReadText(const std::wstring& key, const std::wstring& name) {
    return ReadText(HKEY_CURRENT_USER, key, name);
}

bool HasKey(HKEY root, const std::wstring& key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(opened);
    return true;
}

bool HasKey(const std::wstring& key) {
    return HasKey(HKEY_CURRENT_USER, key);
}

void Put(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& text) {
    ASSERT_EQ(RegSetKeyValueW(root, key.c_str(), name.c_str(), REG_SZ, text.c_str(),
                              static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

void Put(const std::wstring& key, const std::wstring& name, const std::wstring& text) {
    Put(HKEY_CURRENT_USER, key, name, text);
}

void ExpectClean(const TResultPair& result) {
    EXPECT_EQ(result.ErrorCode, 0);
    EXPECT_EQ(result.SystemCode, 0u);
}

// The test prefix's registry as if no program had ever registered these types.
class FileAssociations : public testing::Test {
protected:
    // Clearing first matters as well, as a run that broke off may have left keys behind.
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }

    // Deletes whole trees, entries of other programs included. Results are ignored because most of
    // the keys usually don't exist.
    static void Clear() {
        for (const wchar_t* name : {L".ies", L".ldt", L"Candorix.IES", L"Candorix.LDT"}) {
            RegDeleteTreeW(HKEY_CURRENT_USER, (Classes + name).c_str());
            RegDeleteTreeW(HKEY_LOCAL_MACHINE, (Classes + name).c_str());
            RegDeleteTreeW(HKEY_CURRENT_USER, (FileExts + name).c_str());
        }
    }
};

struct TValue {
    std::wstring Key;
    std::wstring Name; // empty: the default value
    std::wstring Text;
};

TEST_F(FileAssociations, IconSetTwoWritesBothTypesAndRemovalLeavesNothing) {
    // Both codes start at 1, so the check that follows proves that the call sets them to 0 on
    // success.
    TResultPair result{1, 1};
    SetFileAssociations(2, result);
    ExpectClean(result);

    const std::wstring program = GetExePathW();
    std::vector<TValue> expected;
    // Set 2 uses icon 11 for IES and icon 12 for LDT; the rest differs only in extension and type
    // name.
    for (const auto& [extension, progId, icon] :
         {std::tuple(L".ies", L"Candorix.IES", L"11"), std::tuple(L".ldt", L"Candorix.LDT", L"12")}) {
        const std::wstring type = Classes + progId;
        expected.push_back({Classes + extension, L"", progId});
        // In this key the value's name carries the type and its text stays empty.
        expected.push_back({Classes + extension + L"\\OpenWithProgIds", progId, L""});
        expected.push_back({FileExts + extension + L"\\OpenWithProgIds", progId, L""});
        expected.push_back({type, L"", L"Photometric Data File"});
        expected.push_back({type + L"\\DefaultIcon", L"", L'"' + program + L"\"," + icon});
        expected.push_back({type + L"\\shell\\Open", L"", L"Browse with Candorix"});
        expected.push_back({type + L"\\shell\\Open\\command", L"", L'"' + program + L"\" \"%1\""});
    }
    for (const TValue& value : expected) {
        EXPECT_EQ(ReadText(value.Key, value.Name), value.Text) << value.Key;
    }

    SetFileAssociations(0, result);
    ExpectClean(result);
    for (const TValue& value : expected) {
        // Not only the values but the keys must be gone, the extension's own key too, since
        // nothing else was in it.
        EXPECT_FALSE(HasKey(value.Key)) << value.Key;
    }
}

TEST_F(FileAssociations, RemovalKeepsWhatOtherProgramsKeepInTheSharedKeys) {
    Put(Classes + L".ies\\OpenWithProgIds", L"Other.IES", L"");
    Put(FileExts + L".ies\\OpenWithProgIds", L"Other.IES", L"");
    Put(FileExts + L".ies\\OpenWithList", L"a", L"other.exe");
    Put(HKEY_LOCAL_MACHINE, Classes + L".ies\\OpenWithProgIds", L"Other.IES", L"");
    // An earlier registration for the whole machine. Removal has to take it out there as well and
    // leave the other program's value beside it.
    Put(HKEY_LOCAL_MACHINE, Classes + L".ies\\OpenWithProgIds", L"Candorix.IES", L"");
    Put(HKEY_LOCAL_MACHINE, Classes + L"Candorix.IES\\DefaultIcon", L"", L"old.exe,1");
    TResultPair result;
    SetFileAssociations(2, result);
    ExpectClean(result);
    // The user has since chosen another program for one of the types.
    Put(Classes + L".ldt", L"", L"Other.LDT");

    SetFileAssociations(0, result);
    ExpectClean(result);
    EXPECT_TRUE(HasKey(Classes + L".ies"));
    // The default still named the Candorix type and was removed. The key itself stays because
    // another program has a value below it. For .ldt the default names the other program and is
    // kept.
    EXPECT_EQ(ReadText(Classes + L".ies", L""), std::nullopt);
    EXPECT_EQ(ReadText(Classes + L".ldt", L""), L"Other.LDT");
    for (const std::wstring& key : {Classes + L".ies\\OpenWithProgIds", FileExts + L".ies\\OpenWithProgIds"}) {
        EXPECT_EQ(ReadText(key, L"Other.IES"), L"") << key;
        EXPECT_EQ(ReadText(key, L"Candorix.IES"), std::nullopt) << key;
    }
    EXPECT_EQ(ReadText(FileExts + L".ies\\OpenWithList", L"a"), L"other.exe");
    EXPECT_FALSE(HasKey(Classes + L"Candorix.IES"));
    EXPECT_FALSE(HasKey(Classes + L"Candorix.LDT"));

    EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, Classes + L".ies\\OpenWithProgIds", L"Other.IES"), L"");
    EXPECT_EQ(ReadText(HKEY_LOCAL_MACHINE, Classes + L".ies\\OpenWithProgIds", L"Candorix.IES"), std::nullopt);
    EXPECT_FALSE(HasKey(HKEY_LOCAL_MACHINE, Classes + L"Candorix.IES"));
}

TEST_F(FileAssociations, RemovalFromACleanRegistryFindsNothingAndMakesNothing) {
    TResultPair result{1, 1};
    SetFileAssociations(0, result);
    ExpectClean(result);
    for (const wchar_t* name : {L".ies", L".ldt", L"Candorix.IES", L"Candorix.LDT"}) {
        // Opening a shared key for removal must not create it.
        EXPECT_FALSE(HasKey(Classes + name)) << name;
        EXPECT_FALSE(HasKey(FileExts + name)) << name;
    }
}

TEST_F(FileAssociations, AProgramPathInAnyAlphabetIsWrittenUnchanged) {
    const std::wstring program = L"C:\\Светильники\\照明 Ω\\Candorix.exe";
    TResultPair result;
    // Called directly, as SetFileAssociations takes the path of the running program and couldn't
    // be given this one.
    WriteAssociation({L".ies", L"Candorix.IES", L"Photometric Data File", 5, program, L"Browse with Candorix"}, result);
    ExpectClean(result);
    EXPECT_EQ(ReadText(Classes + L"Candorix.IES\\DefaultIcon", L""), L'"' + program + L"\",5");
    EXPECT_EQ(ReadText(Classes + L"Candorix.IES\\shell\\Open\\command", L""), L'"' + program + L"\" \"%1\"");
}

TEST_F(FileAssociations, TheUsersChoiceGoesUnlessTheSystemKeepsKeysBelowIt) {
    const std::wstring choice = FileExts + L".ies\\UserChoice";
    for (const bool withSubkey : {false, true}) {
        SCOPED_TRACE(withSubkey ? "with a subkey" : "with values only");
        Put(choice, L"ProgId", L"Other.IES");
        // The subkey decides whether the choice can go. In both passes the call reports success
        // and the type is registered all the same.
        if (withSubkey) {
            Put(choice + L"\\Kept", L"", L"");
        }
        TResultPair result;
        SetFileAssociations(1, result);
        ExpectClean(result);
        EXPECT_EQ(HasKey(choice), withSubkey);
        EXPECT_EQ(ReadText(Classes + L".ies", L""), L"Candorix.IES");
        // The second pass must not find the type that the first one registered.
        Clear();
    }
}

TEST_F(FileAssociations, TheFirstFailingStepStopsTheRest) {
    // No lasting key can be made below a volatile one.
    HKEY volatileKey = nullptr;
    // The type's key is made in advance as volatile. Values can still be written to it, but
    // creating an ordinary key below it fails.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (Classes + L"Candorix.IES").c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                              KEY_WRITE, nullptr, &volatileKey, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(volatileKey);
    TResultPair result;
    SetFileAssociations(3, result);
    EXPECT_EQ(result.ErrorCode, ErrorCodes::OpenRegistryKey);
    EXPECT_EQ(result.SystemCode, static_cast<std::uint32_t>(ERROR_CHILD_MUST_BE_VOLATILE));
    // The description was written before the first subkey failed. The shell keys and the whole LDT
    // type, which comes after IES, were not reached.
    EXPECT_EQ(ReadText(Classes + L"Candorix.IES", L""), L"Photometric Data File");
    EXPECT_FALSE(HasKey(Classes + L"Candorix.IES\\shell"));
    EXPECT_FALSE(HasKey(Classes + L".ldt"));
}

TEST_F(FileAssociations, AnIconSetBeyondTheFiveIsRefused) {
    TResultPair result;
    // The number is refused before anything is written.
    SetFileAssociations(6, result);
    EXPECT_EQ(result.ErrorCode, ErrorCodes::SetAssociations);
    EXPECT_FALSE(HasKey(Classes + L".ies"));
}

} // namespace
