#pragma once

#include "core/results.h"

#include <string>
#include <string_view>

struct Tbatchfile;

// Installing the 3ds Max helper writes its settings file, six toolbar bitmaps and its startup script into a 3ds Max
// folder, after removing those of an earlier installation. The folder's own "3dsmax.ini" says where each kind of
// file belongs; without it the standard sub-folders are used. Each routine fills a result pair in which only the
// system code decides success; the program code names the step. With a job, every file written or deleted is logged.

namespace MaxInstallCodes {
constexpr std::int32_t NoInstallPath = 1301; // no "3dsmax.ini" with an install path
constexpr std::int32_t SettingsFile = 1102;
constexpr std::int32_t HelperFiles = 1103;
} // namespace MaxInstallCodes

// 2 when the folder holds "3dsmax.ini", else 1 when it holds "3dsmax.exe", else 0.
int GetMaxFolderKind(std::wstring_view folder);

// Removes the files of an earlier installation below the install path that "3dsmax.ini" names.
void Remove3dsMaxHelper(std::wstring_view folder, Tbatchfile* job, TResultPair& result);

// Writes "CandorixMAX.ini" with the program's path into 3ds Max's plug-in configuration folder.
void Write3dsMaxHelperIni(std::wstring_view folder, std::wstring_view programPath, Tbatchfile* job,
                          TResultPair& result);

// Writes the six toolbar bitmaps and the startup script "Candorix.ms".
void Install3dsMaxHelperFiles(std::wstring_view folder, Tbatchfile* job, TResultPair& result);

// The user's local application-data folder followed by "\Autodesk\".
std::wstring GetAutodeskAppDataFolder();

// The folder that `key` names in the section "Directories" of a "3dsmax.ini", with a trailing backslash; empty when
// the value is missing or no full path, which would otherwise be taken against the current folder or drive. False
// when there is no such file.
bool ReadMaxDirectory(const std::wstring& iniPath, std::wstring_view key, std::wstring& folder);
// "InstallPath" of the "3dsmax.ini" of a 3ds Max folder; false when there is no such file.
bool ReadMaxInstallPath(std::wstring_view folder, std::wstring& installPath);

// Deletes the files below `root` (with a trailing backslash) that match `pattern`, which may hold "*" in its last
// part, and counts them in `counter`; the first deletion of a run logs the removal's header. A failed deletion
// leaves its system code and stops.
void DeleteMatchingFiles(const std::wstring& root, std::wstring_view pattern, int& counter, TResultPair& result,
                         Tbatchfile* job);
