/*
 * Writes, reads and replaces real files inside a scratch folder and compares both the returned
 * Windows error code and the bytes on disk. Zero means success, and a failed read must also empty
 * the caller's buffer. After writes, FolderNames lists the folder, so a leftover temporary file
 * shows up as an extra name. Other tests hold a second handle on the file to pin down the sharing
 * rules, or use long, relative and non-ASCII paths.
 */
#include <windows.h>

#include "core/file_io.h"

#include "core/long_paths.h"
#include "core/win/handle.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The names in a folder, to show that no temporary file stayed behind.
std::vector<std::wstring> FolderNames(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry{};
    const TFindHandle search = OwnFindHandle(FindFirstFileW((L"\\\\?\\" + folder + L"\\*").c_str(), &entry));
    // A search that could not start skips the loop, so the result is then an empty list.
    for (bool more = static_cast<bool>(search); more; more = FindNextFileW(search.Get(), &entry)) {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") {
            names.push_back(name);
        }
    }
    // The order of FindNextFileW depends on the file system; sorting lets the tests compare with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Drops the last character of the scratch path, because FolderNames adds its own backslash before
// the wildcard.
std::wstring Root(const TScratchFolder& scratch) {
    std::wstring root = scratch.Path();
    root.pop_back();
    return root;
}

// Holds a file open for reading and writing, shared with no one.
TKernelHandle OpenUnshared(const std::wstring& path) {
    return OwnFileHandle(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The CR LF pairs make a newline translation in either direction visible as a changed byte count.
const std::string sample = "IESNA:LM-63-2002\r\n[TEST] 1\r\nTILT=NONE\r\n";

TEST(FileIo, WritesAndReadsAFile) {
    const TScratchFolder scratch;
    const std::wstring path = scratch.Path(L"lamp.ies");
    EXPECT_EQ(WriteTextFile(path, sample), 0u);
    EXPECT_EQ(FileBytes(path), sample);

    // Starting with other text shows that a read replaces the content and does not append to it.
    std::string text = "earlier";
    EXPECT_EQ(ReadFileToString(path, text), 0u);
    EXPECT_EQ(text, sample);
    EXPECT_EQ(ReadFileText(path), sample);
    EXPECT_EQ(FolderNames(Root(scratch)), std::vector<std::wstring>{L"lamp.ies"});
}

TEST(FileIo, ReadFileOverlappedAddsOneZeroByte) {
    const TScratchFolder scratch;
    // The explicit length 3 is needed: built from the literal alone, the string would end at the
    // zero byte and hold just "a".
    const std::string bytes("a\0b", 3);
    const std::wstring path = scratch.Write(L"zero.bin", bytes);
    std::vector<char> buffer;
    EXPECT_EQ(ReadFileOverlapped(path, buffer), 0u);
    EXPECT_EQ(buffer, (std::vector<char>{'a', '\0', 'b', '\0'}));
    // The text ends at the first zero byte.
    EXPECT_EQ(ReadFileText(path), "a");
}

TEST(FileIo, EmptyFiles) {
    const TScratchFolder scratch;
    const std::wstring path = scratch.Path(L"empty.ies");
    // A null pointer is accepted together with length 0 and still creates the file. With a length
    // above 0 it is refused, as WritingWithoutBytesIsRefused shows.
    EXPECT_EQ(WriteFileOverlapped(path, nullptr, 0), 0u);
    EXPECT_TRUE(scratch.Has(L"empty.ies"));
    std::vector<char> buffer;
    EXPECT_EQ(ReadFileOverlapped(path, buffer), 0u);
    // The added zero byte is present even when the file has no content, so a successful read never
    // gives an empty buffer.
    EXPECT_EQ(buffer, std::vector<char>{'\0'});
    EXPECT_EQ(ReadFileText(path), "");
}

TEST(FileIo, ALargeFileRoundTrips) {
    const TScratchFolder scratch;
    std::string bytes(3 << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Letters avoid zero bytes, at which ReadFileText would stop. The period 26 does not
        // divide any power of two, so a block of such a size written at the wrong place would not
        // match by chance.
        bytes[i] = static_cast<char>('A' + i % 26);
    }
    const std::wstring path = scratch.Path(L"large.ies");
    EXPECT_EQ(WriteTextFile(path, bytes), 0u);
    EXPECT_EQ(ReadFileText(path), bytes);
}

TEST(FileIo, ReadingAMissingFileFails) {
    const TScratchFolder scratch;
    std::string text = "earlier";
    EXPECT_EQ(ReadFileToString(scratch.Path(L"missing.ies"), text), static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(text, "");
    std::vector<char> buffer{'x'};
    // Here the folder is missing too, which Windows reports as a different error from a missing
    // file in an existing folder.
    EXPECT_EQ(ReadFileOverlapped(scratch.Path(L"missing\\lamp.ies"), buffer),
              static_cast<std::uint32_t>(ERROR_PATH_NOT_FOUND));
    // On failure the buffer is emptied completely, without the zero byte that a successful read
    // adds.
    EXPECT_TRUE(buffer.empty());
    EXPECT_NE(ReadFileToString(L"", text), 0u);
}

TEST(FileIo, ReadingAFolderFails) {
    const TScratchFolder scratch;
    std::string text;
    // Only failure is required here; the test does not fix which error code a folder gives.
    EXPECT_NE(ReadFileToString(scratch.MakeFolder(L"dir"), text), 0u);
    EXPECT_EQ(text, "");
}

TEST(FileIo, AFileHeldOpenWithoutSharingIsRefused) {
    const TScratchFolder scratch;
    const std::wstring path = scratch.Write(L"held.ies", sample);
    // The handle must stay open through the checks. Being declared after scratch, it is closed
    // before scratch is destroyed.
    const TKernelHandle held = OpenUnshared(path);
    ASSERT_TRUE(held);

    std::string text = "earlier";
    EXPECT_EQ(ReadFileToString(path, text), static_cast<std::uint32_t>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(text, "");
    EXPECT_EQ(WriteTextFile(path, "new"), static_cast<std::uint32_t>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(FolderNames(Root(scratch)), std::vector<std::wstring>{L"held.ies"});
}

TEST(FileIo, TheReaderSharesOnlyWithOtherReaders) {
    // Another reader, a second program or the shell's indexer, does not make a file unreadable; a writer does, so
    // that no half-written file is read.
    const TScratchFolder scratch;
    const std::wstring path = scratch.Write(L"lamp.ies", sample);
    for (const DWORD access : {DWORD{GENERIC_READ}, DWORD{GENERIC_WRITE}}) {
        // This handle shares reading, so it does not itself forbid the read. The refusal in the
        // writer case comes from the reader's own share mode, which has to allow the access
        // already granted to the other handle.
        const TKernelHandle other = OwnFileHandle(
            CreateFileW(path.c_str(), access, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(other);
        std::string text;
        const std::uint32_t expected = access == GENERIC_READ ? 0u : ERROR_SHARING_VIOLATION;
        EXPECT_EQ(ReadFileToString(path, text), expected) << (access == GENERIC_READ ? "reader" : "writer");
        EXPECT_EQ(text, access == GENERIC_READ ? sample : "");
    }
}

TEST(FileIo, WritingReplacesAnExistingFile) {
    const TScratchFolder scratch;
    // The old content is longer than the new one, so bytes left from it would show after "short".
    const std::wstring path = scratch.Write(L"lamp.ies", std::string(1000, 'x'));
    EXPECT_EQ(WriteTextFile(path, "short"), 0u);
    EXPECT_EQ(FileBytes(path), "short");
    EXPECT_EQ(WriteTextFile(path, sample), 0u);
    EXPECT_EQ(FileBytes(path), sample);
    EXPECT_EQ(FolderNames(Root(scratch)), std::vector<std::wstring>{L"lamp.ies"});
}

TEST(FileIo, AFailedWriteLeavesNothingBehind) {
    const TScratchFolder scratch;
    const std::wstring folder = scratch.MakeFolder(L"out");
    const std::wstring readOnly = scratch.Write(L"out\\locked.ies", "old");
    // The attribute makes Windows refuse to replace the file, although its folder accepts new
    // files.
    ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    // A folder bearing the target's name blocks the write at its last step, even though a
    // temporary file beside it could be created.
    const std::wstring targetFolder = scratch.MakeFolder(L"out\\lamp.ies");

    struct TCase {
        std::wstring Path;
        std::uint32_t Error;
    };
    const TCase cases[] = {
        {targetFolder, ERROR_ACCESS_DENIED},
        {readOnly, ERROR_ACCESS_DENIED},
        {folder + L"\\missing\\lamp.ies", ERROR_PATH_NOT_FOUND},
        {folder + L"\\", ERROR_INVALID_NAME},
    };
    for (const TCase& test : cases) {
        EXPECT_EQ(WriteTextFile(test.Path, sample), test.Error) << test.Path;
    }
    // Both entries were there before the writes, so any third name would be a leftover.
    EXPECT_EQ(FolderNames(folder), (std::vector<std::wstring>{L"lamp.ies", L"locked.ies"}));
    EXPECT_EQ(FileBytes(readOnly), "old");
    EXPECT_TRUE(FolderNames(targetFolder).empty());
    // Windows does not delete a file marked read-only, so the attribute has to go before the
    // scratch folder can be cleared.
    SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(FileIo, WritingWithoutBytesIsRefused) {
    const TScratchFolder scratch;
    EXPECT_EQ(WriteFileOverlapped(scratch.Path(L"lamp.ies"), nullptr, 5),
              static_cast<std::uint32_t>(ERROR_INVALID_PARAMETER));
    // The arguments are checked before a file is created; otherwise an empty lamp.ies would
    // remain.
    EXPECT_FALSE(scratch.Has(L"lamp.ies"));
}

TEST(FileIo, PathsLongerThan260Characters) {
    const TScratchFolder scratch;
    const std::wstring folder = MakeLongFolder(scratch);
    const std::wstring path = folder + L"\\lamp.ies";
    // Guards the test itself: with a shorter path the checks below would pass without proving
    // anything about long paths.
    ASSERT_GT(path.size(), 260u);
    EXPECT_EQ(WriteTextFile(path, sample), 0u);
    EXPECT_TRUE(LongPathExists(path));
    EXPECT_EQ(ReadFileText(path), sample);
    // Replacing is checked apart from creating, since it also has to handle the long name of a
    // file already there.
    EXPECT_EQ(WriteTextFile(path, "again"), 0u);
    EXPECT_EQ(ReadFileText(L"\\\\?\\" + path), "again");
    EXPECT_EQ(FolderNames(folder), std::vector<std::wstring>{L"lamp.ies"});
}

TEST(FileIo, RelativePaths) {
    const TScratchFolder scratch;
    const std::wstring folder = scratch.MakeFolder(L"dir");
    // Relative names resolve against this folder until current is destroyed. That happens before
    // scratch goes, which matters because Windows does not remove a process's current directory.
    const TCurrentDirectory current(folder);
    EXPECT_EQ(WriteTextFile(L"..\\lamp.ies", sample), 0u);
    EXPECT_EQ(scratch.Read(L"lamp.ies"), sample);
    EXPECT_EQ(ReadFileText(L"..\\dir\\..\\lamp.ies"), sample);
    EXPECT_EQ(WriteTextFile(L"here.ies", "here"), 0u);
    EXPECT_EQ(scratch.Read(L"dir\\here.ies"), "here");
}

TEST(FileIo, NamesOutsideTheCodePage) {
    const TScratchFolder scratch;
    // Code page 1252 lacks the first letter and 1250 lacks the last character, so a detour through
    // either would damage the name. The escapes keep the test independent of the source file's
    // encoding.
    const std::wstring path = scratch.Path(L"\u0141\u00f3d\u017a \u5149.ies");
    EXPECT_EQ(WriteTextFile(path, sample), 0u);
    EXPECT_EQ(ReadFileText(path), sample);
    EXPECT_EQ(FileBytes(path), sample);
}

} // namespace
