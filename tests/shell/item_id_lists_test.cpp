/*
 * Checks the helpers for item identifier lists at two levels. The first tests build lists byte by
 * byte, with entry lengths of their choosing, and compare sizes, copies, joined lists and display
 * names without asking the shell. The later ones start COM through the TComTest fixture and parse
 * real scratch paths, then read the names back from the lists. A list is a run of entries, each
 * led by a two-byte length that counts itself, and a zero length ends it.
 */
#include <windows.h>

#include "shell/item_id_lists.h"

#include "core/text_codes.h"
#include "core/win/file_system.h"
#include "shell/com_fixture.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// A list whose entries have the given byte counts, each filled with its own index after the count.
TItemIdList MakeList(std::initializer_list<USHORT> counts) {
    // Starts with the two bytes of the terminator; lengths 20 and 14 make 36 in all.
    std::size_t size = sizeof(USHORT);
    for (const USHORT count : counts) {
        size += count;
    }
    // The terminator is not written below, so this relies on AllocItemIdList giving zeroed memory.
    TItemIdList list = AllocItemIdList(size);
    BYTE* at = reinterpret_cast<BYTE*>(list.Get());
    BYTE mark = 1;
    for (const USHORT count : counts) {
        std::memcpy(at, &count, sizeof count);
        // Each length has to be at least 2, or this subtraction would wrap to a huge size. The
        // differing marks show up entries that were swapped or shifted.
        std::memset(at + sizeof count, mark++, count - sizeof count);
        at += count;
    }
    return list;
}

std::vector<BYTE> Bytes(const ITEMIDLIST* list) {
    const BYTE* start = reinterpret_cast<const BYTE*>(list);
    // Takes the terminator along, so a copy that lost it compares unequal. A null list has size 0
    // and gives an empty vector.
    return {start, start + ItemIdListSize(list)};
}

TEST(ItemIdLists, SizeCountsEveryEntryAndTheTerminator) {
    EXPECT_EQ(ItemIdListSize(nullptr), 0u);
    EXPECT_EQ(ItemIdListSize(MakeList({}).Get()), 2u);
    const TItemIdList two = MakeList({20, 14});
    EXPECT_EQ(ItemIdListSize(two.Get()), 36u);
    EXPECT_EQ(ItemIdCount(two.Get()), 2);
    EXPECT_EQ(NextItemId(&two.Get()->mkid)->cb, 14);
    EXPECT_EQ(ItemIdCount(nullptr), 0);
}

TEST(ItemIdLists, CopyAndConcatKeepTheBytes) {
    const TItemIdList first = MakeList({20});
    const TItemIdList second = MakeList({14, 6});
    EXPECT_FALSE(CopyItemIdList(nullptr));
    EXPECT_EQ(Bytes(CopyItemIdList(second.Get()).Get()), Bytes(second.Get()));
    // Null and a list with only a terminator both count as nothing to join: the other list comes
    // back unchanged.
    EXPECT_EQ(Bytes(ConcatItemIdLists(nullptr, second.Get()).Get()), Bytes(second.Get()));
    EXPECT_EQ(Bytes(ConcatItemIdLists(MakeList({}).Get(), first.Get()).Get()), Bytes(first.Get()));

    const TItemIdList joined = ConcatItemIdLists(first.Get(), second.Get());
    std::vector<BYTE> expected = Bytes(first.Get());
    // Drops the first list's terminator, which would otherwise end the joined list early: 20 bytes
    // plus the second list's 22 make 42.
    expected.resize(expected.size() - 2);
    const std::vector<BYTE> tail = Bytes(second.Get());
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(Bytes(joined.Get()), expected);
    EXPECT_EQ(ItemIdCount(joined.Get()), 3);
}

TEST(ItemIdLists, CheckOleResultNamesTheSignedCode) {
    // S_FALSE is a success code although it is not S_OK, so it must not throw.
    EXPECT_NO_THROW(CheckOleResult(S_FALSE));
    try {
        CheckOleResult(E_FAIL);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        // E_FAIL is 0x80004005, printed here as a signed 32-bit number.
        EXPECT_STREQ(error.what(), "OLE error:-2147467259");
    }
}

TEST(ItemIdLists, VersionsBelowWindows8) {
    struct TCase {
        DWORD Major, Minor;
        bool Older;
    };
    // The limit lies between 6.1 and 6.2. The minor number decides only within major 6, so 10.0 is
    // not older although its minor is 0.
    const TCase cases[] = {{5, 1, true}, {6, 0, true}, {6, 1, true}, {6, 2, false}, {6, 3, false}, {10, 0, false}};
    for (const TCase& test : cases) {
        EXPECT_EQ(IsVersionBelowWin8(test.Major, test.Minor), test.Older) << test.Major << "." << test.Minor;
    }
}

// Every kind of answer that GetDisplayNameOf may give, in both widths.
TEST(ItemIdLists, DisplayNameAnswers) {
    STRRET wide{};
    wide.uType = STRRET_WSTR;
    // Comes from the COM task allocator because the conversion takes the text over: it frees it
    // and sets the pointer to null.
    wide.pOleStr = static_cast<LPWSTR>(CoTaskMemAlloc(sizeof L"Lamp"));
    std::memcpy(wide.pOleStr, L"Lamp", sizeof L"Lamp");
    EXPECT_EQ(StrRetToWide(wide, nullptr), L"Lamp");
    EXPECT_EQ(wide.pOleStr, nullptr);
    STRRET noText{};
    noText.uType = STRRET_WSTR;
    // A wide answer without text gives an empty string.
    EXPECT_EQ(StrRetToAnsi(noText, nullptr), "");

    STRRET inRecord{};
    inRecord.uType = STRRET_CSTR;
    std::strcpy(inRecord.cStr, "Ceiling");
    EXPECT_EQ(StrRetToWide(inRecord, nullptr), L"Ceiling");
    EXPECT_EQ(StrRetToAnsi(inRecord, nullptr), "Ceiling");

    // The name inside the entry has no terminator of its own: the entry's end ends it.
    const char name[] = {'W', 'a', 'l', 'l'};
    // Two bytes of length, four of other data, four letters and two for the terminator: 12 bytes,
    // of which the entry itself has 10. The name thus starts at byte 6.
    TItemIdList item = AllocItemIdList(2 + 4 + sizeof name + 2);
    BYTE* bytes = reinterpret_cast<BYTE*>(item.Get());
    item.Get()->mkid.cb = 2 + 4 + sizeof name;
    std::memcpy(bytes + 6, name, sizeof name);
    STRRET offset{};
    offset.uType = STRRET_OFFSET;
    offset.uOffset = 6;
    EXPECT_EQ(StrRetToAnsi(offset, item.Get()), "Wall");
    EXPECT_EQ(StrRetToWide(offset, item.Get()), L"Wall");
    // Lies behind the entry's 10 bytes, so the result is empty and nothing is read there.
    offset.uOffset = 40;
    EXPECT_EQ(StrRetToAnsi(offset, item.Get()), "");

    STRRET unknown{};
    unknown.uType = 7;
    EXPECT_EQ(StrRetToWide(unknown, nullptr), L"");
}

using ShellNames = TComTest;

TEST_F(ShellNames, PathsParseToListsThatNameThemBack) {
    const TScratchFolder scratch;
    // The shell gives a folder's name without a closing backslash, so it is cut off before
    // comparing.
    const std::wstring folder = ExcludeTrailingBackslashW(scratch.MakeFolder(L"Lights"));
    const std::wstring file = scratch.Write(L"Lights\\spot.ies", "IESNA91\r\n");

    EXPECT_FALSE(PidlFromPath(scratch.Path(L"missing\\none")));
    const TItemIdList folderList = PidlFromPath(folder);
    ASSERT_TRUE(folderList);
    EXPECT_EQ(PidlToParsingName(folderList.Get()), folder);
    EXPECT_EQ(PidlToEditingName(folderList.Get()), folder);

    // The file's names as its own folder gives them.
    TComPtr<IShellFolder> lights;
    ASSERT_TRUE(
        SUCCEEDED(DesktopFolder().BindToObject(folderList.Get(), nullptr, IID_IShellFolder, lights.ReceiveVoid())));
    const TItemIdList fileList = PidlFromPath(file);
    ASSERT_TRUE(fileList);
    // The last entry alone is relative to the folder that holds the file, which is why Lights was
    // bound first.
    const ITEMIDLIST* fileItem = ILFindLastID(fileList.Get());
    EXPECT_EQ(GetDisplayNameA(*lights.Get(), fileItem, true), WideToAnsi(file));
    EXPECT_EQ(PidlToInFolderName(*lights.Get(), fileItem), L"spot.ies");
    EXPECT_TRUE(HasShellAttributes(DesktopFolder(), folderList.Get(), SFGAO_FOLDER | SFGAO_STREAM));
    EXPECT_FALSE(HasShellAttributes(*lights.Get(), fileItem, SFGAO_FOLDER));

    // A closing backslash makes a different text but the same item, so the comparison goes by item
    // and not by spelling.
    EXPECT_TRUE(SameItem(folderList.Get(), PidlFromPath(folder + L"\\").Get()));
    EXPECT_FALSE(SameItem(folderList.Get(), fileList.Get()));
    EXPECT_FALSE(SameItem(folderList.Get(), nullptr));
}

TEST_F(ShellNames, SystemImageLists) {
    EXPECT_NE(GetSystemImageList(SHIL_SMALL), nullptr);
    EXPECT_NE(GetExtraLargeImageList(), nullptr);
}

} // namespace
