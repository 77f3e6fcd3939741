#pragma once

#include <windows.h>

#include "support/scratch_folder.h"

#include <string>

// A folder below the scratch folder whose path is longer than 260 characters, made with the system's own long-path
// prefix so that it does not depend on the routines under test. Returned without the prefix and without a trailing
// backslash.
inline std::wstring MakeLongFolder(const TScratchFolder& scratch) {
    std::wstring folder = scratch.Path(L"long");
    CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr);
    while (folder.size() <= 300) {
        folder += L'\\' + std::wstring(60, L'n');
        CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr);
    }
    return folder;
}

// Whether a file or folder is there, asked through the long-path prefix.
inline bool LongPathExists(const std::wstring& path) {
    return GetFileAttributesW((L"\\\\?\\" + path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Makes a folder the current directory until the end of the scope.
class TCurrentDirectory {
public:
    explicit TCurrentDirectory(const std::wstring& folder) {
        wchar_t earlier[MAX_PATH * 4] = {};
        GetCurrentDirectoryW(MAX_PATH * 4, earlier);
        earlier_ = earlier;
        SetCurrentDirectoryW(folder.c_str());
    }
    ~TCurrentDirectory() { SetCurrentDirectoryW(earlier_.c_str()); }
    TCurrentDirectory(const TCurrentDirectory&) = delete;
    TCurrentDirectory& operator=(const TCurrentDirectory&) = delete;

private:
    std::wstring earlier_;
};
