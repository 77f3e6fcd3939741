#include <windows.h>

#include "core/win/file_system.h"

#include "core/paths.h"
#include "core/text_codes.h"
#include "core/win/handle.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <cwchar>
#include <utility>

namespace {

// The longest path that the file calls take, with its terminating zero.
constexpr DWORD LongestPath = 32768;

bool SameTextIgnoringCase(std::wstring_view first, std::wstring_view second) {
    return CompareStringOrdinal(first.data(), static_cast<int>(first.size()), second.data(),
                                static_cast<int>(second.size()), TRUE) == CSTR_EQUAL;
}

// Calls `fill(buffer, size)`, which returns the length written, or the size needed or the size itself when the
// buffer is too small, with a larger buffer until the text fits. Empty when `fill` returns 0.
template <typename TFill>
std::wstring GrowingText(TFill fill) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD length = fill(buffer.data(), size);
        if (length == 0) {
            return {};
        }
        if (length < size) {
            buffer.resize(length);
            return buffer;
        }
        if (size >= LongestPath) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return {};
        }
        buffer.resize(std::min<DWORD>(std::max(length, size * 2), LongestPath));
    }
}

// The root of a path ("C:\", "C:", "\\server\share", "\\?\C:\", "\\?\UNC\server\share", "\"), whose length this
// returns; 0 for a path relative to the current directory.
std::size_t RootLength(const std::wstring& path) {
    const auto drive = [&](std::size_t at) -> std::size_t {
        if (path.size() < at + 2 || path[at + 1] != L':') {
            return 0;
        }
        return path.size() >= at + 3 && path[at + 2] == L'\\' ? 3 : 2;
    };
    const auto serverShare = [&](std::size_t server) {
        const std::size_t share = path.find(L'\\', server);
        if (share == std::wstring::npos) {
            return path.size();
        }
        return std::min(path.find(L'\\', share + 1), path.size());
    };
    if (path.starts_with(L"\\\\?\\UNC\\")) {
        return serverShare(8);
    }
    if (path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\")) {
        return 4 + drive(4);
    }
    if (path.starts_with(L"\\\\")) {
        return serverShare(2);
    }
    if (const std::size_t letter = drive(0)) {
        return letter;
    }
    return path.starts_with(L"\\") ? 1 : 0;
}

// The non-empty components of a path after its root.
std::vector<std::wstring> Components(const std::wstring& path, std::size_t root) {
    std::vector<std::wstring> parts;
    for (std::size_t begin = root; begin < path.size();) {
        const std::size_t end = std::min(path.find(L'\\', begin), path.size());
        if (end > begin) {
            parts.push_back(path.substr(begin, end - begin));
        }
        begin = end + 1;
    }
    return parts;
}

// What PathRemoveFileSpecW does, on a string of any length: the last component goes, and with it the backslash
// before it unless that belongs to the root.
void RemoveFileSpec(std::wstring& path) {
    std::size_t at = 0;
    std::size_t cut = 0;
    // A leading "\" or "\\" belongs to the root.
    for (int i = 0; i < 2 && at < path.size() && path[at] == L'\\'; ++i) {
        cut = ++at;
    }
    for (; at < path.size(); ++at) {
        if (path[at] == L'\\') {
            cut = at;
        } else if (path[at] == L':') {
            // The character after the drive's colon is passed over; a backslash there stays with the drive.
            cut = ++at;
            if (at < path.size() && path[at] == L'\\') {
                ++cut;
            }
        }
    }
    if (cut < path.size()) {
        path.resize(cut);
    }
}

// Item identifier lists that the shell allocates for us.
void FreeItemIdList(PIDLIST_ABSOLUTE list) {
    ILFree(list);
}
using TItemIdList = THandle<PIDLIST_ABSOLUTE, FreeItemIdList>;

} // namespace

std::wstring FullPathW(const std::wstring& path) {
    if (path.empty() || path.find(L'\0') != std::wstring::npos) {
        SetLastError(ERROR_INVALID_NAME);
        return {};
    }
    return GrowingText(
        [&](wchar_t* buffer, DWORD size) { return GetFullPathNameW(path.c_str(), size, buffer, nullptr); });
}

std::wstring LongPathW(const std::wstring& path) {
    if (path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\")) {
        return path;
    }
    const std::wstring full = FullPathW(path);
    if (full.empty() || full.starts_with(L"\\\\.\\")) {
        return full; // a device such as NUL
    }
    if (full.starts_with(L"\\\\")) {
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return L"\\\\?\\" + full;
}

std::wstring ExcludeTrailingBackslashW(const std::wstring& path) {
    if (path.empty() || path.back() != L'\\' || PathIsRootW(path.c_str())) {
        return path;
    }
    return path.substr(0, path.size() - 1);
}

std::wstring ExtractFilePathW(const std::wstring& path) {
    std::wstring folder = path;
    RemoveFileSpec(folder);
    return IncludeTrailingBackslashW(folder);
}

std::wstring RelativePathW(const std::wstring& baseFolder, const std::wstring& path) {
    const std::size_t baseRoot = RootLength(baseFolder);
    const std::size_t pathRoot = RootLength(path);
    if (!SameTextIgnoringCase(std::wstring_view(baseFolder).substr(0, baseRoot),
                              std::wstring_view(path).substr(0, pathRoot))) {
        return path;
    }
    const std::vector<std::wstring> from = Components(baseFolder, baseRoot);
    const std::vector<std::wstring> to = Components(path, pathRoot);
    // The path's own name never matches a folder of the base.
    std::size_t common = 0;
    while (common < from.size() && common + 1 < to.size() && SameTextIgnoringCase(from[common], to[common])) {
        ++common;
    }
    if (baseRoot == 0 && common == 0) {
        return path;
    }
    std::wstring relative;
    for (std::size_t up = common; up < from.size(); ++up) {
        relative += relative.empty() ? L".." : L"\\..";
    }
    if (relative.empty()) {
        relative = L".";
    }
    for (std::size_t down = common; down < to.size(); ++down) {
        relative += L'\\' + to[down];
    }
    return relative;
}

std::wstring GetCurrentDirW() {
    return GrowingText([](wchar_t* buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); });
}

std::wstring RelativeToCurrentDirW(const std::wstring& path) {
    return RelativePathW(GetCurrentDirW(), path);
}

std::wstring CanonicalizeAgainstW(const std::wstring& baseFolder, const std::wstring& relativePath) {
    // GetFullPathNameW removes "." and ".." like the canonicalising function, but on any length.
    const std::wstring canonical = FullPathW(IncludeTrailingBackslashW(baseFolder) + relativePath);
    return canonical.empty() ? relativePath : canonical;
}

std::wstring ExpandFromCurrentDirW(const std::wstring& relativePath) {
    return CanonicalizeAgainstW(GetCurrentDirW(), relativePath);
}

std::wstring ExpandPathW(const std::wstring& path, bool isFile) {
    const std::wstring marked = isFile ? path : IncludeTrailingBackslashW(path);
    return IsRelativePathW(path) ? ExpandFromCurrentDirW(marked) : marked;
}

bool IsRelativePathW(const std::wstring& path) {
    return PathIsRelativeW(path.c_str()) != FALSE;
}

bool IsDirectoryW(const std::wstring& path) {
    const std::wstring full = LongPathW(path);
    const DWORD attributes = full.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(full.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool PathExistsW(const std::wstring& path) {
    const std::wstring full = LongPathW(path);
    return !full.empty() && GetFileAttributesW(full.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::int32_t FileAgeW(const std::wstring& path) {
    const std::wstring full = LongPathW(path);
    if (full.empty()) {
        return -1;
    }
    WIN32_FIND_DATAW entry{};
    const TFindHandle search = OwnFindHandle(FindFirstFileW(full.c_str(), &entry));
    if (!search || (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return -1;
    }
    FILETIME local{};
    WORD date = 0;
    WORD time = 0;
    if (!FileTimeToLocalFileTime(&entry.ftLastWriteTime, &local) || !FileTimeToDosDateTime(&local, &date, &time)) {
        return -1;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(date) << 16 | time);
}

bool FileExistsLongW(const std::wstring& path) {
    const std::wstring full = LongPathW(path);
    if (full.empty()) {
        return false;
    }
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (GetFileAttributesExW(full.c_str(), GetFileExInfoStandard, &data)) {
        return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    }
    // A file that the system holds (pagefile.sys) refuses its attributes but shows in its folder's listing.
    if (GetLastError() != ERROR_SHARING_VIOLATION) {
        return false;
    }
    WIN32_FIND_DATAW entry{};
    const TFindHandle search = OwnFindHandle(FindFirstFileW(full.c_str(), &entry));
    return search && (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::wstring GetSpecialFolderW(int csidl) {
    TItemIdList list;
    if (FAILED(SHGetFolderLocation(nullptr, csidl, nullptr, 0, list.Receive())) || !list) {
        return {};
    }
    // SHGetPathFromIDListEx cannot say that the buffer was too small, so a failure is tried once more with room for
    // the longest path.
    for (const DWORD size : {static_cast<DWORD>(MAX_PATH), LongestPath}) {
        std::wstring buffer(size, L'\0');
        if (SHGetPathFromIDListEx(list.Get(), buffer.data(), size, GPFIDL_DEFAULT)) {
            buffer.resize(std::wcslen(buffer.c_str()));
            return buffer;
        }
    }
    return {};
}

std::wstring GetExePathW() {
    return GrowingText([](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(nullptr, buffer, size); });
}

std::string GetExeFileName() {
    return WideToAnsi(GetExePathW());
}

bool ShellFileOp(HWND owner, UINT operation, FILEOP_FLAGS flags, const std::vector<std::wstring>& paths) {
    // Each path ends with a zero, and the list with one more; c_str adds the last.
    std::wstring list;
    for (const std::wstring& path : paths) {
        list += path;
        list += L'\0';
    }
    SHFILEOPSTRUCTW operationData{};
    operationData.hwnd = owner;
    operationData.wFunc = operation;
    operationData.pFrom = list.c_str();
    operationData.fFlags = flags;
    return SHFileOperationW(&operationData) == 0 && !operationData.fAnyOperationsAborted;
}

void FindCloseW(HANDLE& handle) {
    // The handle's owner closes it as it goes.
    OwnFindHandle(std::exchange(handle, INVALID_HANDLE_VALUE));
}
