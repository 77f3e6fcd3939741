#include <windows.h>

#include "batch/max_helper_install.h"

#include "batch/batch_messages.h"
#include "batch/packed_dib.h"
#include "core/file_io.h"
#include "core/paths.h"
#include "core/text_codes.h"
#include "core/win/file_system.h"
#include "core/win/handle.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <array>
#include <span>
#include <vector>

namespace {

// One toolbar bitmap: the file written and the strip it comes from. The "b" files are the masks' colour inverse.
struct T3dsmaxRes {
    std::wstring_view FileName;
    const wchar_t* Resource;
    bool Inverted;
};

constexpr std::array<T3dsmaxRes, 6> toolbarBitmaps{{
    {L"Candorix_16i.bmp", L"Candorix_16I", false},
    {L"Candorix_16a.bmp", L"Candorix_16A", false},
    {L"Candorix_16b.bmp", L"Candorix_16A", true},
    {L"Candorix_24i.bmp", L"Candorix_24I", false},
    {L"Candorix_24a.bmp", L"Candorix_24A", false},
    {L"Candorix_24b.bmp", L"Candorix_24A", true},
}};

// What an earlier installation left below the install path, in the order of removal.
constexpr std::array<std::wstring_view, 4> helperPatterns{
    L"CandorixMAX.ini",
    L"stdplugs\\stdscripts\\Candorix*.ms",
    L"ui_ln\\icons\\Candorix_*.bmp",
    L"ui\\icons\\Candorix_*.bmp",
};

constexpr std::wstring_view SettingsName = L"CandorixMAX.ini";
constexpr std::wstring_view ScriptName = L"Candorix.ms";

// The settings the helper script starts with; its settings dialog saves them back.
constexpr std::array<std::string_view, 8> settingsAfterPath{
    "timefailed=10", "autoload=0", "silentload=0", "followsel=1", "[web]", "switchweb=1", "cstshadows=1", "warning=1",
};

// The standard sub-folders of each kind, the first existing one taken and the first one made when none exists.
constexpr std::array<std::wstring_view, 1> standardPlugCfg{L"plugcfg\\"};
constexpr std::array<std::wstring_view, 4> standardIcons{L"ui\\icons\\", L"ui_ln\\icons\\", L"usericons\\",
                                                         L"ui\\usericons\\"};
constexpr std::array<std::wstring_view, 1> standardScripts{L"stdplugs\\stdscripts\\"};

bool IsAsciiLetter(wchar_t ch) {
    return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z');
}

// A drive's or a share's whole path; "max", "C:max" and "\max" depend on the current folder or drive.
bool IsFullPath(std::wstring_view path) {
    if (path.starts_with(L"\\\\")) {
        return path.size() > 2 && path[2] != L'\\';
    }
    return path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
}

// The 3ds Max folder, absolute and with a trailing backslash.
std::wstring MaxRoot(std::wstring_view folder) {
    return ExpandPathW(std::wstring(folder), false);
}

std::wstring MaxIniPath(const std::wstring& root) {
    return root + L"3dsmax.ini";
}

void LogFileLine(Tbatchfile* job, std::wstring_view text) {
    if (job != nullptr) {
        BatchLog(*job, L">\t" + std::wstring(text));
    }
}

// Where one kind of file goes: the folder that "3dsmax.ini" names, else a standard sub-folder.
std::wstring TargetFolder(const std::wstring& root, std::wstring_view key,
                          std::span<const std::wstring_view> standard) {
    std::wstring folder;
    if (ReadMaxDirectory(MaxIniPath(root), key, folder) && !folder.empty()) {
        return folder;
    }
    for (const std::wstring_view sub : standard) {
        if (IsDirectoryW(root + std::wstring(sub))) {
            return root + std::wstring(sub);
        }
    }
    return root + std::wstring(standard.front());
}

// Creates the folder and those above it that are missing; the system code, 0 when it exists then.
std::uint32_t MakeFolders(const std::wstring& folder) {
    const wchar_t* const afterRoot = PathSkipRootW(folder.c_str());
    const std::size_t start = afterRoot != nullptr ? static_cast<std::size_t>(afterRoot - folder.c_str()) : 0;
    for (std::size_t end = folder.find(L'\\', start); end != std::wstring::npos; end = folder.find(L'\\', end + 1)) {
        const std::wstring part = folder.substr(0, end);
        if (IsDirectoryW(part)) {
            continue;
        }
        if (!CreateDirectoryW(LongPathW(part).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            return GetLastError();
        }
    }
    return IsDirectoryW(folder) ? 0 : ERROR_PATH_NOT_FOUND;
}

// A resource of the program file; no data when it is missing.
std::span<const std::uint8_t> ProgramResource(const wchar_t* name, const wchar_t* type) {
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(module, name, type);
    const HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) {
        return {};
    }
    return {static_cast<const std::uint8_t*>(bytes), SizeofResource(module, found)};
}

std::uint32_t MissingResourceCode() {
    const DWORD error = GetLastError();
    return error != 0 ? error : ERROR_RESOURCE_DATA_NOT_FOUND;
}

std::uint32_t WriteToolbarBitmap(const T3dsmaxRes& row, const std::wstring& path) {
    const std::span<const std::uint8_t> strip = ProgramResource(row.Resource, RT_BITMAP);
    if (strip.data() == nullptr) {
        return MissingResourceCode();
    }
    std::vector<std::uint8_t> dib(strip.begin(), strip.end());
    if (row.Inverted && !InvertBitmapColors(dib)) {
        return ERROR_INVALID_DATA;
    }
    const std::vector<std::uint8_t> file = BmpFileFromPackedDib(dib);
    if (file.empty()) {
        return ERROR_INVALID_DATA;
    }
    return WriteFileOverlapped(path, file.data(), file.size());
}

void RemoveHelperFiles(const std::wstring& installPath, Tbatchfile* job, TResultPair& result) {
    result = {};
    int counter = 0;
    for (const std::wstring_view pattern : helperPatterns) {
        DeleteMatchingFiles(installPath, pattern, counter, result, job);
        if (result.SystemCode != 0) {
            return;
        }
    }
    if (counter > 0 && job != nullptr) {
        BatchLog(*job, L"Completed successfully\r");
    }
}

} // namespace

int GetMaxFolderKind(std::wstring_view folder) {
    const std::wstring root = MaxRoot(folder);
    if (FileExistsLongW(MaxIniPath(root))) {
        return 2;
    }
    return FileExistsLongW(root + L"3dsmax.exe") ? 1 : 0;
}

bool ReadMaxDirectory(const std::wstring& iniPath, std::wstring_view key, std::wstring& folder) {
    folder.clear();
    if (!FileExistsLongW(iniPath)) {
        return false;
    }
    // A path longer than the buffer would come back cut, and so would name another folder.
    constexpr DWORD bufferSize = 32768;
    std::wstring value(bufferSize, L'\0');
    const DWORD length = GetPrivateProfileStringW(L"Directories", std::wstring(key).c_str(), L"", value.data(),
                                                  bufferSize, iniPath.c_str());
    value.resize(length);
    if (length + 1 < bufferSize && IsFullPath(value)) {
        folder = IncludeTrailingBackslashW(value);
    }
    return true;
}

bool ReadMaxInstallPath(std::wstring_view folder, std::wstring& installPath) {
    return ReadMaxDirectory(MaxIniPath(MaxRoot(folder)), L"InstallPath", installPath);
}

void DeleteMatchingFiles(const std::wstring& root, std::wstring_view pattern, int& counter, TResultPair& result,
                         Tbatchfile* job) {
    result = {};
    const std::wstring search = root + std::wstring(pattern);
    const std::wstring folder = ExtractFilePathW(search);
    WIN32_FIND_DATAW found{};
    const TFindHandle handle = OwnFindHandle(FindFirstFileW(LongPathW(search).c_str(), &found));
    if (!handle) {
        return;
    }
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            continue;
        }
        if (counter == 0 && job != nullptr) {
            BatchLog(*job, L"[ Remove 3ds Max Helper ]");
            BatchLog(*job, L"\rDestination:\r>> " + root + L"\r");
            BatchLog(*job, L"Remove previous 3ds Max Helper...");
        }
        ++counter;
        const std::wstring path = folder + found.cFileName;
        LogFileLine(job, RelativePathW(root, path));
        if (!DeleteFileW(LongPathW(path).c_str())) {
            result.SystemCode = GetLastError();
            return;
        }
    } while (FindNextFileW(handle.Get(), &found));
}

void Remove3dsMaxHelper(std::wstring_view folder, Tbatchfile* job, TResultPair& result) {
    result = {};
    std::wstring installPath;
    // Without a full install path the patterns would match in whatever the current folder is.
    if (!ReadMaxInstallPath(folder, installPath) || installPath.empty()) {
        result.ErrorCode = MaxInstallCodes::NoInstallPath;
        return;
    }
    RemoveHelperFiles(installPath, job, result);
}

void Write3dsMaxHelperIni(std::wstring_view folder, std::wstring_view programPath, Tbatchfile* job,
                          TResultPair& result) {
    result = {MaxInstallCodes::SettingsFile, 0};
    std::string text = "[server]\r\npath=" + WideToAnsi(programPath) + "\r\n";
    for (const std::string_view line : settingsAfterPath) {
        text += line;
        text += "\r\n";
    }
    const std::wstring root = MaxRoot(folder);
    const std::wstring target = TargetFolder(root, L"PlugCFG", standardPlugCfg);
    const std::wstring path = target + std::wstring(SettingsName);
    LogFileLine(job, RelativePathW(root, path));
    result.SystemCode = MakeFolders(target);
    if (result.SystemCode == 0) {
        result.SystemCode = WriteTextFile(path, text);
    }
}

void Install3dsMaxHelperFiles(std::wstring_view folder, Tbatchfile* job, TResultPair& result) {
    result = {MaxInstallCodes::HelperFiles, 0};
    const std::wstring root = MaxRoot(folder);
    const std::wstring icons = TargetFolder(root, L"Additional Icons", standardIcons);
    result.SystemCode = MakeFolders(icons);
    for (const T3dsmaxRes& row : toolbarBitmaps) {
        if (result.SystemCode != 0) {
            return;
        }
        const std::wstring path = icons + std::wstring(row.FileName);
        LogFileLine(job, RelativePathW(root, path));
        result.SystemCode = WriteToolbarBitmap(row, path);
    }
    if (result.SystemCode != 0) {
        return;
    }
    const std::wstring scripts = TargetFolder(root, L"Additional Startup Scripts", standardScripts);
    const std::wstring path = scripts + std::wstring(ScriptName);
    LogFileLine(job, RelativePathW(root, path));
    result.SystemCode = MakeFolders(scripts);
    if (result.SystemCode != 0) {
        return;
    }
    const std::span<const std::uint8_t> script = ProgramResource(L"SCRIPT", RT_RCDATA);
    result.SystemCode =
        script.data() == nullptr ? MissingResourceCode() : WriteFileOverlapped(path, script.data(), script.size());
}

std::wstring GetAutodeskAppDataFolder() {
    const std::wstring local = GetSpecialFolderW(CSIDL_LOCAL_APPDATA);
    return local.empty() ? std::wstring() : IncludeTrailingBackslashW(local) + L"Autodesk\\";
}
