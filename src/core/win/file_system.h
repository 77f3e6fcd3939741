#pragma once

#include <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <string>
#include <vector>

// Paths and names that ask Windows. None of them cuts a path to 260 characters: each works on any length or fails.

// The absolute form of a path (relative ones against the current directory), empty with the last error set when
// there is none.
std::wstring FullPathW(const std::wstring& path);
// The absolute form with "\\?\" (or "\\?\UNC\") in front, for the file calls on paths of any length. A path that
// already starts with "\\?\" or "\\.\" is kept. Empty with the last error set when there is none.
std::wstring LongPathW(const std::wstring& path);

// Without its trailing backslash, unless that is the root's ("C:\", "\").
std::wstring ExcludeTrailingBackslashW(const std::wstring& path);
// The folder with a trailing backslash, empty when the path has none ("lamp.ies").
std::wstring ExtractFilePathW(const std::wstring& path);

// The path relative to a folder (".\lamp.ies", "..\b\lamp.ies"), or the path itself when the two share no root.
std::wstring RelativePathW(const std::wstring& baseFolder, const std::wstring& path);
// Empty when the call fails.
std::wstring GetCurrentDirW();
std::wstring RelativeToCurrentDirW(const std::wstring& path);
// The folder and the relative path joined and canonicalised; the relative path itself when that fails.
std::wstring CanonicalizeAgainstW(const std::wstring& baseFolder, const std::wstring& relativePath);
std::wstring ExpandFromCurrentDirW(const std::wstring& relativePath);
// Absolute, and with a trailing backslash unless `isFile`.
std::wstring ExpandPathW(const std::wstring& path, bool isFile);

bool IsRelativePathW(const std::wstring& path);
bool IsDirectoryW(const std::wstring& path);
bool PathExistsW(const std::wstring& path);

// The last write time in local time as a DOS date (high word) and time; -1 when there is no such file, it is a
// folder or the time lies outside the DOS range (before 1980).
std::int32_t FileAgeW(const std::wstring& path);
// True for a file (not a folder), whatever its date; relative paths, ".." and long paths work.
bool FileExistsLongW(const std::wstring& path);

// The path of a special folder given by its CSIDL number, not created when missing; empty on failure.
std::wstring GetSpecialFolderW(int csidl);

// The program file's full path.
std::wstring GetExePathW();
std::string GetExeFileName(); // in the system code page

// The shell's file operation (FO_DELETE, ...) on the paths; true when it succeeded and nothing was aborted.
bool ShellFileOp(HWND owner, UINT operation, FILEOP_FLAGS flags, const std::vector<std::wstring>& paths);

// Closes a valid find handle and sets it to INVALID_HANDLE_VALUE.
void FindCloseW(HANDLE& handle);
