#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// The installations of 3ds Max and 3ds Max Design that the machine's registry names, and each one's folder of user
// settings, which holds a "3dsmax.ini" that points back at the installation.

// A text with a 3ds Max language id such as "409": a folder and its language, or a language's name and its id.
struct TValLng {
    std::wstring Value;
    std::wstring Language;
};
using TarrDirLng = std::vector<TValLng>;

// One version key of a product key.
struct T3dsInfo {
    std::int32_t Version = 0;
    bool IsDesign = false;
    // One folder per language.
    TarrDirLng Dirs;
};
using Tarr3dsInfo = std::vector<T3dsInfo>;

// The two folders behind one choice: the installation, and the user folder with a trailing backslash.
struct T3dsDirs {
    std::wstring RootDir;
    std::wstring UserDir;
};

inline constexpr wchar_t MaxProductKey[] = L"SOFTWARE\\Autodesk\\3dsMax";
inline constexpr wchar_t MaxDesignProductKey[] = L"SOFTWARE\\Autodesk\\3dsMaxDesign";

// The value's text, cut at its first NUL; false when it is missing, empty or not a text.
bool ReadRegString(HKEY key, const std::wstring& name, std::wstring& text);
// The same for a key below HKEY_LOCAL_MACHINE, in the 64-bit view.
bool ReadHKLMString(const std::wstring& keyPath, const std::wstring& name, std::wstring& text);
// The names of the key's subkeys in the order the registry gives them.
std::vector<std::wstring> EnumSubKeys(HKEY key);

// A version key holds "Installdir" and "Language" itself, or one subkey "MAX-1:<language>" per language.
bool ReadMaxLanguageDirs(const std::wstring& versionKey, TarrDirLng& dirs);
// Appends an entry for every subkey of the product key whose name is a number; true when one of them had a folder.
bool FindMaxInstallations(const std::wstring& productKey, Tarr3dsInfo& list, bool design);

// " (English)" for "409"; an id that the table lacks stands for itself: " (40E)".
std::wstring LanguageName(const std::wstring& id);
// Versions from 10 on are named by their year: 14 is 2012.
int VersionLabel(int version);

// True when "3dsmax.ini" names `installDir` as its "InstallPath", trailing backslashes and case aside.
bool MaxIniMatches(const std::wstring& iniPath, const std::wstring& installDir);
// A version folder below `base` whose name starts with the label, with a folder in it (or itself) whose
// "3dsmax.ini" belongs to the installation; `folder` gets that folder without a trailing backslash.
bool FindMaxUserFolder(const std::wstring& base, const std::wstring& installDir, int label, std::wstring& folder);
bool FindMaxUserFolders(const std::wstring& base, const std::wstring& pattern, const std::wstring& installDir,
                        bool deep, std::wstring& folder);

// A folder that holds "3dsmax.exe" or "3dsmax.ini": what the folder picker accepts.
bool IsMaxFolder(const std::wstring& folder);

// One button of the chooser: an installation in one language whose user folder was found.
struct TMaxChoice {
    std::wstring Caption;
    T3dsDirs Dirs;
};

// The choices in registry order: 3ds Max, or 3ds Max Design only when no 3ds Max was found. `appDataFolder` is the
// user's Autodesk folder, with its trailing backslash.
std::vector<TMaxChoice> FindMaxChoices(const std::wstring& appDataFolder);
