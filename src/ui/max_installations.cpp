#include "ui/max_installations.h"

#include "core/paths.h"
#include "core/value_parsers.h"
#include "core/win/file_system.h"
#include "core/win/handle.h"
#include "toolkit/ini_file.h"

#include <cmath>

namespace {

// 3ds Max is a 64-bit program; a 32-bit build of ours would otherwise read the redirected view.
constexpr REGSAM ScanAccess = KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_WOW64_64KEY;
constexpr wchar_t LanguageKeyPrefix[] = L"MAX-1:";

// The languages that 3ds Max names by id.
struct TLanguageRow {
    const wchar_t* Name;
    const wchar_t* Id;
};
constexpr TLanguageRow Languages[] = {
    {L"English", L"409"},  {L"French", L"40C"}, {L"German", L"407"},
    {L"Japanese", L"411"}, {L"Korean", L"412"}, {L"Simplified Chinese", L"804"},
};

bool SameText(const std::wstring& first, const std::wstring& second) {
    return CompareStringOrdinal(first.c_str(), static_cast<int>(first.size()), second.c_str(),
                                static_cast<int>(second.size()), TRUE) == CSTR_EQUAL;
}

TRegistryKey OpenMachineKey(const std::wstring& path, REGSAM access) {
    TRegistryKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, access, key.Receive()) != ERROR_SUCCESS) {
        key.Release();
    }
    return key;
}

} // namespace

bool ReadRegString(HKEY key, const std::wstring& name, std::wstring& text) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0) {
        return false;
    }
    // Another type holds no usable folder; it counts as missing.
    if (type != REG_SZ && type != REG_EXPAND_SZ) {
        return false;
    }
    std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
        ERROR_SUCCESS) {
        return false;
    }
    text = data.substr(0, data.find(L'\0'));
    return true;
}

bool ReadHKLMString(const std::wstring& keyPath, const std::wstring& name, std::wstring& text) {
    const TRegistryKey key = OpenMachineKey(keyPath, KEY_QUERY_VALUE | KEY_WOW64_64KEY);
    return key && ReadRegString(key.Get(), name, text);
}

std::vector<std::wstring> EnumSubKeys(HKEY key) {
    std::vector<std::wstring> names;
    DWORD count = 0;
    DWORD longest = 0;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &count, &longest, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr) != ERROR_SUCCESS) {
        return names;
    }
    std::wstring name(longest + 1, L'\0');
    for (DWORD index = 0; index < count; ++index) {
        DWORD length = longest + 1;
        if (RegEnumKeyExW(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
            names.emplace_back(name.data(), length);
        }
    }
    return names;
}

bool ReadMaxLanguageDirs(const std::wstring& versionKey, TarrDirLng& dirs) {
    const TRegistryKey key = OpenMachineKey(versionKey, ScanAccess);
    if (!key) {
        return false;
    }
    std::wstring folder;
    if (ReadRegString(key.Get(), L"Installdir", folder)) {
        std::wstring language;
        ReadRegString(key.Get(), L"Language", language);
        dirs = {{folder, language}};
        return true;
    }
    bool found = false;
    for (const std::wstring& name : EnumSubKeys(key.Get())) {
        if (name.starts_with(LanguageKeyPrefix) && ReadHKLMString(versionKey + L"\\" + name, L"Installdir", folder)) {
            dirs.push_back({folder, name.substr(std::size(LanguageKeyPrefix) - 1)});
            found = true;
        }
    }
    return found;
}

bool FindMaxInstallations(const std::wstring& productKey, Tarr3dsInfo& list, bool design) {
    const TRegistryKey key = OpenMachineKey(productKey, ScanAccess);
    if (!key) {
        return false;
    }
    bool found = false;
    for (const std::wstring& name : EnumSubKeys(key.Get())) {
        double number = 0;
        if (!TryStrToFloatW(name, number)) {
            continue;
        }
        T3dsInfo info;
        info.Version = static_cast<std::int32_t>(std::trunc(number));
        info.IsDesign = design;
        found = ReadMaxLanguageDirs(productKey + L"\\" + name, info.Dirs) || found;
        list.push_back(std::move(info));
    }
    return found;
}

std::wstring LanguageName(const std::wstring& id) {
    for (const TLanguageRow& row : Languages) {
        if (SameText(row.Id, id)) {
            return L" (" + std::wstring(row.Name) + L")";
        }
    }
    return L" (" + id + L")";
}

int VersionLabel(int version) {
    return version < 10 ? version : version + 1998;
}

bool MaxIniMatches(const std::wstring& iniPath, const std::wstring& installDir) {
    if (!FileExistsLongW(iniPath)) {
        return false;
    }
    const std::wstring named = TIniFile(iniPath).ReadString(L"Directories", L"InstallPath", std::wstring());
    return SameText(IncludeTrailingBackslashW(named), IncludeTrailingBackslashW(installDir));
}

bool FindMaxUserFolders(const std::wstring& base, const std::wstring& pattern, const std::wstring& installDir,
                        bool deep, std::wstring& folder) {
    WIN32_FIND_DATAW entry{};
    const TFindHandle search = OwnFindHandle(FindFirstFileW((base + pattern).c_str(), &entry));
    if (!search) {
        return false;
    }
    do {
        const std::wstring name = entry.cFileName;
        // ".." leads out of the version folder; "." is the version folder itself, named without the dot.
        if (name == L"..") {
            continue;
        }
        const std::wstring candidate = name == L"." ? base : base + L"\\" + name;
        const bool found = deep ? MaxIniMatches(candidate + L"\\3dsmax.ini", installDir)
                                : FindMaxUserFolders(candidate, L"\\*", installDir, true, folder);
        if (found) {
            if (deep) {
                folder = candidate;
            }
            return true;
        }
    } while (FindNextFileW(search.Get(), &entry));
    return false;
}

bool FindMaxUserFolder(const std::wstring& base, const std::wstring& installDir, int label, std::wstring& folder) {
    return FindMaxUserFolders(base, L"\\" + std::to_wstring(label) + L"*", installDir, false, folder);
}

bool IsMaxFolder(const std::wstring& folder) {
    const std::wstring root = IncludeTrailingBackslashW(folder);
    return FileExistsLongW(root + L"3dsmax.exe") || FileExistsLongW(root + L"3dsmax.ini");
}

std::vector<TMaxChoice> FindMaxChoices(const std::wstring& appDataFolder) {
    Tarr3dsInfo list;
    // Where both products are installed, 3ds Max alone is offered.
    if (!FindMaxInstallations(MaxProductKey, list, false)) {
        FindMaxInstallations(MaxDesignProductKey, list, true);
    }
    std::vector<TMaxChoice> choices;
    for (const T3dsInfo& info : list) {
        const int label = VersionLabel(info.Version);
        const std::wstring product = info.IsDesign ? L"3ds Max Design " : L"3ds Max ";
        const std::wstring userBase = appDataFolder + (info.IsDesign ? L"3dsMaxDesign" : L"3dsMax");
        for (const TValLng& dir : info.Dirs) {
            std::wstring found;
            if (FindMaxUserFolder(userBase, dir.Value, label, found)) {
                choices.push_back(
                    {product + std::to_wstring(label) + LanguageName(dir.Language), {dir.Value, found + L"\\"}});
            }
        }
    }
    return choices;
}
