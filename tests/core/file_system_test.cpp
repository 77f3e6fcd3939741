/*
 * Checks path functions and file queries of the Windows layer. The purely textual ones run over
 * tables of input and expected output, many with names that do not exist; the others work on files
 * in a scratch folder. Where relative names matter, a TCurrentDirectory object sets the process's
 * current directory and has to live until the checks are done. Several tests repeat a query beyond
 * MAX_PATH, where a fixed-size buffer or an unprefixed path would fail.
 */
#include <windows.h>

#include "core/win/file_system.h"

#include "core/long_paths.h"
#include "core/path_cases.h"
#include "core/paths.h"
#include "core/win/handle.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>

namespace {

// Sets a file's last write time to a local date and time.
bool SetLocalWriteTime(const std::wstring& path, WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
    // The 0 after the month is the day of the week, which the conversion to a file time ignores.
    const SYSTEMTIME local{year, month, 0, day, hour, minute, second, 0};
    SYSTEMTIME universal{};
    FILETIME time{};
    // The null time zone means the one currently set on the machine, so the tests give the same
    // local time wherever they run.
    if (!TzSpecificLocalTimeToSystemTime(nullptr, &local, &universal) || !SystemTimeToFileTime(&universal, &time)) {
        return false;
    }
    // Changing times needs no access to the file's data. The prefix requires an absolute path, as
    // Windows does not normalise what follows it.
    const TKernelHandle file = OwnFileHandle(CreateFileW((L"\\\\?\\" + path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // The two null pointers leave the creation and last access times as they are.
    return file && SetFileTime(file.Get(), nullptr, nullptr, &time);
}

// Packs a local time in the DOS layout, date in the high 16 bits and time in the low 16. For
// 2001-02-03 04:05:06 the date is 21 << 9 | 2 << 5 | 3 = 10819 and the time 4 << 11 | 5 << 5 | 3 =
// 8355. Seconds are halved, so an odd second is lost. The year must be 1980 to 2107, and from 2044
// on the result is negative.
std::int32_t DosDateTime(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
    const std::uint32_t date = static_cast<std::uint32_t>((year - 1980) << 9 | month << 5 | day);
    const std::uint32_t time = static_cast<std::uint32_t>(hour << 11 | minute << 5 | second / 2);
    return static_cast<std::int32_t>(date << 16 | time);
}

TEST(FileSystem, ExcludeTrailingBackslashW) {
    // A root keeps its backslash, because "C:" alone would mean the current directory of that
    // drive, not its root.
    const std::vector<TPathCase> cases = {
        {L"C:\\dir\\", L"C:\\dir"}, {L"C:\\dir", L"C:\\dir"},
        {L"C:\\", L"C:\\"},         {L"\\", L"\\"},
        {L"dir\\", L"dir"},         {L"", L""},
    };
    ExpectPathCases(ExcludeTrailingBackslashW, cases);
}

TEST(FileSystem, ExtractFilePathW) {
    // The result keeps its trailing backslash, so a file name can be appended directly.
    // "C:lamp.ies" has no backslash to cut at; the drive is kept and a backslash added, which
    // gives the root. A bare name has no folder and gives an empty string.
    const std::vector<TPathCase> cases = {
        {L"lamp.ies", L""},
        {L"C:\\dir\\lamp.ies", L"C:\\dir\\"},
        {L"C:\\lamp.ies", L"C:\\"},
        {L"C:lamp.ies", L"C:\\"},
        {L"C:\\dir\\", L"C:\\dir\\"},
        {L"C:\\", L"C:\\"},
        {L"\\lamp.ies", L"\\"},
        {L"\\\\server\\share\\lamp.ies", L"\\\\server\\share\\"},
        {L"\\\\?\\C:\\dir\\lamp.ies", L"\\\\?\\C:\\dir\\"},
        {L"dir\\lamp.ies", L"dir\\"},
    };
    ExpectPathCases(ExtractFilePathW, cases);
}

TEST(FileSystem, ExtractFilePathWKeepsLongPaths) {
    const std::wstring folder = L"C:\\" + std::wstring(300, L'f') + L"\\";
    EXPECT_EQ(ExtractFilePathW(folder + L"lamp.ies"), folder);
}

TEST(FileSystem, RelativePathW) {
    struct TCase {
        std::wstring Base;
        std::wstring Path;
        std::wstring Expected;
    };
    // Two such parts make a base of 404 characters, well past MAX_PATH.
    const std::wstring deep = std::wstring(200, L'x');
    // The base is taken as a folder and the last part of the path as a file. From C:\a\b to
    // C:\a\c\lamp.ies the common part is C:\a, so one step up and then c\lamp.ies remain. The
    // share belongs to the root, so two shares of one server have nothing in common, and neither
    // do a prefixed and a plain path. Without a common root the path comes back unchanged.
    const TCase cases[] = {
        {L"C:\\a", L"C:\\a\\lamp.ies", L".\\lamp.ies"},
        {L"C:\\a\\", L"C:\\a\\lamp.ies", L".\\lamp.ies"},
        {L"C:\\a\\b", L"C:\\a\\c\\lamp.ies", L"..\\c\\lamp.ies"},
        {L"C:\\a\\b\\c", L"C:\\lamp.ies", L"..\\..\\..\\lamp.ies"},
        {L"c:\\A", L"C:\\a\\B\\lamp.ies", L".\\B\\lamp.ies"}, // case does not matter
        {L"C:\\a\\b", L"C:\\a\\b", L"..\\b"},                 // the path is a file
        {L"C:\\", L"C:\\lamp.ies", L".\\lamp.ies"},
        {L"C:\\a", L"D:\\a\\lamp.ies", L"D:\\a\\lamp.ies"}, // no common root
        {L"\\\\srv\\one\\a", L"\\\\srv\\two\\a\\lamp.ies", L"\\\\srv\\two\\a\\lamp.ies"},
        {L"\\\\srv\\one", L"\\\\SRV\\one\\a\\lamp.ies", L".\\a\\lamp.ies"},
        {L"\\\\?\\C:\\a", L"\\\\?\\C:\\a\\b\\lamp.ies", L".\\b\\lamp.ies"},
        {L"\\\\?\\C:\\a", L"C:\\a\\lamp.ies", L"C:\\a\\lamp.ies"},
        {L"C:\\" + deep + L"\\" + deep, L"C:\\" + deep + L"\\b\\lamp.ies", L"..\\b\\lamp.ies"},
    };
    for (const TCase& test : cases) {
        EXPECT_EQ(RelativePathW(test.Base, test.Path), test.Expected) << test.Base << L" " << test.Path;
    }
}

TEST(FileSystem, GetCurrentDirWAndExpansion) {
    const TScratchFolder scratch;
    const std::wstring folder = scratch.MakeFolder(L"here");
    const TCurrentDirectory current(folder);
    EXPECT_EQ(GetCurrentDirW(), folder);
    EXPECT_EQ(ExpandFromCurrentDirW(L"lamp.ies"), folder + L"\\lamp.ies");
    // The folder "there" is never created: dots are resolved in the text, without asking the file
    // system.
    EXPECT_EQ(ExpandFromCurrentDirW(L"..\\there\\.\\lamp.ies"), scratch.Path(L"there\\lamp.ies"));
    // With false the result ends in a backslash, as for a folder; with true it does not. An
    // absolute path is not joined to the current directory but follows the same ending rule.
    EXPECT_EQ(ExpandPathW(L"sub", false), folder + L"\\sub\\");
    EXPECT_EQ(ExpandPathW(L"sub", true), folder + L"\\sub");
    EXPECT_EQ(ExpandPathW(L"C:\\abs", false), L"C:\\abs\\");
    EXPECT_EQ(ExpandPathW(L"C:\\abs", true), L"C:\\abs");
    EXPECT_EQ(RelativeToCurrentDirW(folder + L"\\lamp.ies"), L".\\lamp.ies");
}

TEST(FileSystem, GetCurrentDirWReadsALongCurrentDirectory) {
    const TScratchFolder scratch;
    const std::wstring folder = MakeLongFolder(scratch);
    // The prefix is used because the plain form of so long a path may be refused as a current
    // directory.
    const TCurrentDirectory current(L"\\\\?\\" + folder);
    const std::wstring reported = GetCurrentDirW();
    if (reported.size() <= MAX_PATH) {
        GTEST_SKIP() << "this system keeps no current directory longer than MAX_PATH";
    }
    // Just the end is compared, since the system may report the beginning in another form, for
    // example with the prefix. The search relies on MakeLongFolder using a name that starts with
    // "long"; without a match, substr would throw.
    const std::wstring tail = folder.substr(folder.find(L"\\long"));
    EXPECT_TRUE(ExcludeTrailingBackslashW(reported).ends_with(tail)) << reported;
}

TEST(FileSystem, CanonicalizeAgainstW) {
    struct TCase {
        std::wstring Base;
        std::wstring Relative;
        std::wstring Expected;
    };
    const std::wstring deep = L"C:\\" + std::wstring(200, L'x') + L"\\" + std::wstring(200, L'y');
    // Going up stops at the root: from C:\a, two steps up still give C:\lamp.ies. The base works
    // with or without a trailing backslash.
    const TCase cases[] = {
        {L"C:\\a\\b", L"lamp.ies", L"C:\\a\\b\\lamp.ies"},
        {L"C:\\a\\b\\", L"..\\c\\.\\lamp.ies", L"C:\\a\\c\\lamp.ies"},
        {L"C:\\a", L"..\\..\\lamp.ies", L"C:\\lamp.ies"},
        {deep, L"..\\lamp.ies", L"C:\\" + std::wstring(200, L'x') + L"\\lamp.ies"},
    };
    for (const TCase& test : cases) {
        EXPECT_EQ(CanonicalizeAgainstW(test.Base, test.Relative), test.Expected) << test.Base;
    }
}

TEST(FileSystem, IsRelativePathW) {
    // Empty text counts as relative, while a leading backslash counts as not relative even though
    // the path names no drive.
    EXPECT_TRUE(IsRelativePathW(L"lamp.ies"));
    EXPECT_TRUE(IsRelativePathW(L"..\\lamp.ies"));
    EXPECT_TRUE(IsRelativePathW(L""));
    EXPECT_FALSE(IsRelativePathW(L"C:\\lamp.ies"));
    EXPECT_FALSE(IsRelativePathW(L"\\lamp.ies"));
    EXPECT_FALSE(IsRelativePathW(L"\\\\server\\share"));
}

TEST(FileSystem, IsDirectoryWAndPathExistsW) {
    const TScratchFolder scratch;
    const std::wstring file = scratch.Write(L"lamp.ies", "IESNA");
    const std::wstring folder = scratch.MakeFolder(L"dir");
    EXPECT_TRUE(IsDirectoryW(folder));
    // A folder path may end in a backslash, the form that ExtractFilePathW and ExpandPathW can
    // return.
    EXPECT_TRUE(IsDirectoryW(folder + L"\\"));
    EXPECT_FALSE(IsDirectoryW(file));
    EXPECT_FALSE(IsDirectoryW(scratch.Path(L"missing")));
    EXPECT_FALSE(IsDirectoryW(L""));
    EXPECT_TRUE(PathExistsW(folder));
    EXPECT_TRUE(PathExistsW(file));
    EXPECT_FALSE(PathExistsW(scratch.Path(L"missing")));
    EXPECT_FALSE(PathExistsW(L""));

    // From here on the names resolve against dir, so lamp.ies lies one level up.
    const TCurrentDirectory current(folder);
    EXPECT_TRUE(PathExistsW(L"..\\lamp.ies"));
    EXPECT_TRUE(IsDirectoryW(L"..\\dir"));
}

TEST(FileSystem, IsDirectoryWAndPathExistsWOnLongPaths) {
    const TScratchFolder scratch;
    const std::wstring folder = MakeLongFolder(scratch);
    // Both conditions guard the test: the folder has to be long enough and really exist, or the
    // answers below would mean little.
    ASSERT_GT(folder.size(), 260u);
    ASSERT_TRUE(LongPathExists(folder));
    EXPECT_TRUE(IsDirectoryW(folder));
    EXPECT_TRUE(PathExistsW(folder));
    EXPECT_FALSE(PathExistsW(folder + L"\\missing"));
}

TEST(FileSystem, FileAgeWIsTheLocalDosTime) {
    const TScratchFolder scratch;
    const std::wstring file = scratch.Write(L"lamp.ies", "IESNA");
    // The second is even because the DOS time stores steps of two seconds.
    ASSERT_TRUE(SetLocalWriteTime(file, 2001, 2, 3, 4, 5, 6));
    EXPECT_EQ(FileAgeW(file), DosDateTime(2001, 2, 3, 4, 5, 6));
    EXPECT_EQ(FileAgeW(scratch.Path(L"missing.ies")), -1);
    // A folder gives -1 just like a missing file, although it has a write time of its own.
    EXPECT_EQ(FileAgeW(scratch.MakeFolder(L"dir")), -1);
}

TEST(FileSystem, FileExistsLongW) {
    const TScratchFolder scratch;
    const std::wstring file = scratch.Write(L"lamp.ies", "IESNA");
    const std::wstring folder = scratch.MakeFolder(L"dir");
    EXPECT_TRUE(FileExistsLongW(file));
    EXPECT_FALSE(FileExistsLongW(folder)); // a folder is no file
    EXPECT_FALSE(FileExistsLongW(scratch.Path(L"missing.ies")));
    EXPECT_FALSE(FileExistsLongW(L""));
    EXPECT_TRUE(FileExistsLongW(folder + L"\\..\\lamp.ies"));

    // The file lies in the parent of this folder, so the bare name must not be found. ".." exists
    // but is a folder, so it is no file either.
    const TCurrentDirectory current(folder);
    struct TCase {
        std::wstring Path;
        bool Exists;
    };
    const TCase relative[] = {
        {L"..\\lamp.ies", true}, {L".\\..\\lamp.ies", true},  {L"..\\dir\\..\\lamp.ies", true},
        {L"lamp.ies", false},    {L"..\\missing.ies", false}, {L"..", false},
    };
    for (const TCase& test : relative) {
        EXPECT_EQ(FileExistsLongW(test.Path), test.Exists) << test.Path;
    }
}

TEST(FileSystem, FileExistsLongWForADateBefore1980) {
    const TScratchFolder scratch;
    const std::wstring file = scratch.Write(L"old.ies", "IESNA");
    // The file system can store this date, but the DOS format starts at 1980. A result of -1 from
    // FileAgeW therefore does not prove that a file is missing, and existence must not be derived
    // from it.
    ASSERT_TRUE(SetLocalWriteTime(file, 1975, 6, 1, 12, 0, 0));
    EXPECT_EQ(FileAgeW(file), -1); // outside the DOS range
    EXPECT_TRUE(FileExistsLongW(file));
}

TEST(FileSystem, FileExistsLongWOnALongPath) {
    const TScratchFolder scratch;
    const std::wstring folder = MakeLongFolder(scratch);
    const std::wstring file = folder + L"\\lamp.ies";
    // The handle stays open and shares nothing during the checks, so they also show that the
    // queries do not need to open the file's data.
    const TKernelHandle created = OwnFileHandle(CreateFileW((L"\\\\?\\" + file).c_str(), GENERIC_WRITE, 0, nullptr,
                                                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(created);
    EXPECT_TRUE(FileExistsLongW(file));
    EXPECT_TRUE(FileExistsLongW(L"\\\\?\\" + file));
    EXPECT_FALSE(FileExistsLongW(folder + L"\\missing.ies"));
    EXPECT_NE(FileAgeW(file), -1);
}

TEST(FileSystem, GetSpecialFolderW) {
    const std::wstring appData = GetSpecialFolderW(CSIDL_APPDATA);
    ASSERT_FALSE(appData.empty());
    EXPECT_TRUE(IsDirectoryW(appData)) << appData;
    // Callers can join names to the result without resolving it against the current directory.
    EXPECT_FALSE(IsRelativePathW(appData));
    // "My Computer" has no path in the file system.
    EXPECT_EQ(GetSpecialFolderW(CSIDL_DRIVES), L"");
}

TEST(FileSystem, GetExePathW) {
    const std::wstring path = GetExePathW();
    // The expected name is that of the test program itself, so renaming the build target makes
    // this check fail.
    EXPECT_EQ(ExtractFileNameW(path), L"core_tests.exe");
    EXPECT_TRUE(FileExistsLongW(path));
    // The copy narrows one character at a time, which matches the code page text just for ASCII. A
    // build folder with other letters in its path would break the comparison.
    EXPECT_EQ(GetExeFileName(), std::string(path.begin(), path.end())); // an ASCII path here
}

TEST(FileSystem, ShellFileOpDeletesEveryListedFile) {
    const TScratchFolder scratch;
    const std::wstring first = scratch.Write(L"a.ies", "a");
    const std::wstring second = scratch.Write(L"b b.ies", "b");
    const std::wstring kept = scratch.Write(L"c.ies", "c");
    // The flags suppress confirmation, progress and error windows, which could stop an unattended
    // run. The name with a space shows that names are not split at blanks, and c.ies that files
    // outside the list stay.
    EXPECT_TRUE(ShellFileOp(nullptr, FO_DELETE, FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI, {first, second}));
    EXPECT_FALSE(scratch.Has(L"a.ies"));
    EXPECT_FALSE(scratch.Has(L"b b.ies"));
    EXPECT_TRUE(scratch.Has(L"c.ies"));
}

TEST(FileSystem, FindCloseWClosesOnceAndMarksTheHandle) {
    const TScratchFolder scratch;
    scratch.Write(L"lamp.ies", "IESNA");
    WIN32_FIND_DATAW entry{};
    // A raw handle is used because FindCloseW changes the variable it is given; an owning handle
    // would close the search a second time on its own.
    HANDLE search = FindFirstFileW(scratch.Path(L"*.ies").c_str(), &entry);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    FindCloseW(search);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE);
    // The mark left by the first call makes this one harmless: closing the same search handle
    // twice could otherwise hit a handle that has since been reused.
    FindCloseW(search);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE);
}

} // namespace
