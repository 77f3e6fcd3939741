/*
 * Checks the virtual list behind the file view without a window: row order, filtering, sorting,
 * saved selections, thumbnails, icons and the listing of a shell folder. The list keeps a full set
 * of rows and, under a filter, a shown subset; most expectations compare the two, because sort,
 * delete and the parent row have to act on both. ApplyFilter examines rows on a worker thread,
 * calls progress and completion back on the main thread, and returns only when the pass has ended.
 * Tests can therefore read the result on the next line without waiting.
 */
#include <windows.h>

#include "ui/file_list_model.h"

#include "core/win/shared_state.h"
#include "shell/com_fixture.h"
#include "support/scratch_folder.h"
#include "toolkit/application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Count and Item speak of the shown rows, so under a filter this gives the matches only.
std::vector<std::wstring> Names(const TVirtualList& list) {
    std::vector<std::wstring> names;
    for (int index = 0; index < list.Count(); ++index) {
        names.push_back(list.Item(index).WideName);
    }
    return names;
}

// The text of what a call throws, which the user sees in the program's error box; empty when it throws nothing.
template <typename TError, typename TCall>
std::string ThrownText(TCall call) {
    // Only TError and types derived from it are caught; another exception passes through and fails
    // the test.
    try {
        call();
    } catch (const TError& error) {
        return error.what();
    }
    return {};
}

// The data is made from the name alone and no file is read, so the row starts as not read. The
// reference is to the row inside the list.
TVirtualItem& AddFile(TVirtualList& list, const std::wstring& name) {
    return list.AddFile(name, 0, std::make_unique<TiesData>(CreateIesData(name)), {});
}

// Compares code units, so "a.ldt" comes before "ab.ies" because the dot is lower than "b", and
// capitals come before small letters.
bool ByName(const TVirtualItem& a, const TVirtualItem& b) {
    return a.WideName < b.WideName;
}

bool ByNameDescending(const TVirtualItem& a, const TVirtualItem& b) {
    return a.WideName > b.WideName;
}

// Folder rows always pass; files pass when the name contains the text, with case respected. For
// "b" these are b.ies and ab.ies, besides both folders. The other callbacks stay unset, which
// ApplyFilter has to accept.
TFilterInfo NameFilter(const std::string& text) {
    TFilterInfo info;
    info.Filter.Text = text;
    info.OnMatch = [](const TVirtualItem& row, const TFilter& filter) {
        return row.NonFile || row.AnsiName.find(filter.Text) != std::string::npos;
    };
    return info;
}

// A folder row, two more folders and five files; rows are added out of order to show where each kind goes.
class TFileListTest : public testing::Test {
protected:
    void SetUp() override {
        // Called before any filter runs, since the callbacks' threads are compared with the main
        // thread that this object reports.
        Application();
        AddFile(list, L"c.ies");
        list.AddFolder(L"sub b", 0, {});
        AddFile(list, L"a.ldt");
        list.AddFolder(L"sub a", 0, {});
        AddFile(list, L"b.ies");
        AddFile(list, L"ab.ies");
        AddFile(list, L"d.ldt");
    }

    TVirtualList list;
};

TEST_F(TFileListTest, FoldersComeBeforeFilesAndTheParentRowFirst) {
    EXPECT_EQ(Names(list),
              (std::vector<std::wstring>{L"sub b", L"sub a", L"c.ies", L"a.ldt", L"b.ies", L"ab.ies", L"d.ldt"}));
    // The index of the first file equals the number of rows above it: two folders here, and three
    // rows once the parent row is shown.
    EXPECT_EQ(list.FileRowStart(), 2);
    list.ShowParentRow(L"..", 0, 1);
    EXPECT_EQ(list.Item(0).WideName, L"..");
    EXPECT_EQ(list.FileRowStart(), 3);
    // Sorting works inside each group: the parent row stays on top, then the folders, then the
    // files.
    list.Sort(ByName);
    EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"..", L"sub a", L"sub b", L"a.ldt", L"ab.ies", L"b.ies",
                                                      L"c.ies", L"d.ldt"}));
    list.HideParentRow();
    EXPECT_EQ(list.FileRowStart(), 2);
    EXPECT_EQ(list.Count(), 7);
    // Valid indexes are 0 to 6 for seven rows; both the one past the end and a negative one throw.
    EXPECT_THROW(list.Item(7), std::out_of_range);
    EXPECT_THROW(list.Item(-1), std::out_of_range);
}

TEST_F(TFileListTest, FilterShowsTheMatchesAndResetBringsBackEveryRowInOrder) {
    list.Sort(ByName);
    const std::vector<std::wstring> before = Names(list);
    int done = 0;
    TFilterInfo info = NameFilter("b");
    // The checks inside run while ApplyFilter is still on the stack, and the captured counter
    // proves afterwards that they ran at all.
    info.OnDone = [&] {
        ++done;
        EXPECT_EQ(GetCurrentThreadId(), Application().MainThreadId());
        // The owner may act on the list at once.
        EXPECT_TRUE(list.IsIdle());
        EXPECT_FALSE(list.Filtering());
    };
    list.ApplyFilter(info);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(list.IsIdle());
    EXPECT_TRUE(list.IsFiltered());
    EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"sub a", L"sub b", L"ab.ies", L"b.ies"}));
    EXPECT_EQ(list.FileRowStart(), 2);
    // Adding is refused while filtered, and the full count of 7 below shows that the refused row
    // left no trace.
    EXPECT_EQ(ThrownText<std::logic_error>([&] { AddFile(list, L"e.ies"); }), "Add: Filtered virtual");
    EXPECT_EQ(list.AllCount(), 7);

    // A new filter starts from the full list and not from the earlier matches.
    list.ApplyFilter(NameFilter("nothing like it"));
    EXPECT_EQ(list.Count(), 2); // only the folders pass this filter
    list.ResetFilter();
    EXPECT_EQ(Names(list), before);

    // An empty text leaves filtered mode and still reports the end, at once.
    TFilterInfo none = NameFilter("");
    none.OnDone = [&] { ++done; };
    list.ApplyFilter(none);
    // The filter in between had no completion callback, so the counter goes from 1 to 2 only
    // through this call.
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(list.IsFiltered());
}

TEST_F(TFileListTest, SortWhileFilteredOrdersBothListsAndKeepsTheBoundary) {
    list.ApplyFilter(NameFilter("b"));
    list.Sort(ByNameDescending);
    EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"sub b", L"sub a", L"b.ies", L"ab.ies"}));
    list.ResetFilter();
    // The reset shows that the hidden rows were sorted too: d.ldt, c.ies and a.ldt stand in
    // descending order among the matches, and the folders still come first.
    EXPECT_EQ(Names(list),
              (std::vector<std::wstring>{L"sub b", L"sub a", L"d.ldt", L"c.ies", L"b.ies", L"ab.ies", L"a.ldt"}));
}

TEST_F(TFileListTest, TheParentRowComesAndGoesInBothListsUnderAFilter) {
    list.ApplyFilter(NameFilter("b"));
    list.ShowParentRow(L"..", 0, 1);
    // Two folders and two matches make four rows, and the parent row makes five. The first file
    // moves to index 3, where b.ies stands because it was added before ab.ies.
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(list.FileRowStart(), 3);
    EXPECT_EQ(list.Item(3).WideName, L"b.ies");
    list.ResetFilter();
    EXPECT_EQ(list.Item(0).WideName, L"..");
    EXPECT_EQ(list.FileRowStart(), 3);

    list.ApplyFilter(NameFilter("b"));
    list.HideParentRow();
    EXPECT_EQ(list.FileRowStart(), 2);
    // Hiding the parent row under the filter must also remove it from the full list, or it would
    // come back with the reset as an eighth row.
    list.ResetFilter();
    EXPECT_EQ(list.Count(), 7);
    EXPECT_EQ(list.FileRowStart(), 2);
}

TEST_F(TFileListTest, ASavedSelectionFollowsItsRowsThroughSortFilterAndDelete) {
    list.Sort(ByName);
    // Focused "b.ies", selected "a.ldt" and "d.ldt".
    const TListSelection saved = list.SelectionOf(4, {2, 6});
    list.Sort(ByNameDescending);
    TSelectionPlaces places = list.PlacesOf(saved);
    EXPECT_EQ(list.Item(places.Focused).WideName, L"b.ies");
    // The same numbers now mean swapped rows: d.ldt has moved to 2 and a.ldt to 6. Places come
    // back in ascending order.
    EXPECT_EQ(places.Selected, (std::vector<int>{2, 6}));
    EXPECT_EQ(list.Item(2).WideName, L"d.ldt");

    list.ApplyFilter(NameFilter("b"));
    places = list.PlacesOf(saved);
    EXPECT_EQ(list.Item(places.Focused).WideName, L"b.ies");
    // Hidden rows have no place while the filter is on, but the saved selection keeps them, and
    // they are found again after the reset.
    EXPECT_TRUE(places.Selected.empty());

    // Deleting through a shown index removes the row from the full list as well.
    list.Delete(places.Focused);
    list.ResetFilter();
    places = list.PlacesOf(saved);
    // A row that no longer exists gives -1, and the rest of the saved selection still works.
    EXPECT_EQ(places.Focused, -1);
    ASSERT_EQ(places.Selected.size(), 2u);
    EXPECT_EQ(list.Item(places.Selected[0]).WideName, L"d.ldt");
    EXPECT_EQ(list.Item(places.Selected[1]).WideName, L"a.ldt");
    EXPECT_EQ(list.IndexOfId(saved.Focused), -1);
    EXPECT_EQ(list.FindRow(saved.Focused), nullptr);
}

TEST_F(TFileListTest, TheFilterReadsRowsOnItsWorkerAndReportsOnTheMainThread) {
    TFilterInfo info = NameFilter("b");
    std::vector<DWORD> preparedOn;
    std::vector<std::pair<int, bool>> reports;
    int shownAtReports = 0;
    // Progress is then reported only for rows where OnPrepare returned true, so the two folders
    // give no report.
    info.ProgressPreparedOnly = true;
    info.OnPrepare = [&](TVirtualItem& row, std::uint8_t) {
        // The folder test comes first so that Data is not touched for a row that is no file.
        if (row.NonFile || row.Data->State != TLoadState::NotRead) {
            return false;
        }
        preparedOn.push_back(GetCurrentThreadId());
        // Marking the row as read makes a later pass over it return false above instead of
        // preparing it again.
        row.Data->State = TLoadState::Parsed;
        return true;
    };
    info.OnProgress = [&](int index, bool first) {
        EXPECT_EQ(GetCurrentThreadId(), Application().MainThreadId());
        reports.emplace_back(index, first);
        shownAtReports = list.Count();
    };
    list.ApplyFilter(info);
    ASSERT_EQ(preparedOn.size(), 5u);
    EXPECT_TRUE(std::none_of(preparedOn.begin(), preparedOn.end(),
                             [](DWORD id) { return id == Application().MainThreadId(); }));
    // The indexes are those of the full list: the files stand at 2 to 6, and only the first report
    // carries true.
    EXPECT_EQ(reports, (std::vector<std::pair<int, bool>>{{2, true}, {3, false}, {4, false}, {5, false}, {6, false}}));
    // At the last report the matches up to it are already shown.
    EXPECT_EQ(shownAtReports, 4);
    // The fourth shown row is ab.ies, which keeps its index 5 in the full list.
    EXPECT_EQ(list.Item(3).AllIndex, 5);
}

TEST_F(TFileListTest, AFailingFilterStillEndsItsPassAndLeavesTheListWhole) {
    TFilterInfo info = NameFilter("b");
    info.OnMatch = [](const TVirtualItem& row, const TFilter&) -> bool {
        // By the time this row throws, two folders, c.ies and a.ldt have been accepted, so there
        // is a partial result to discard.
        if (row.WideName == L"b.ies") {
            throw std::runtime_error("unreadable");
        }
        return true;
    };
    int done = 0;
    info.OnDone = [&] { ++done; };
    // The exception starts on the worker and has to reach the caller of ApplyFilter. The
    // completion callback still runs once, the list shows all seven rows and no thread stays
    // registered.
    EXPECT_THROW(list.ApplyFilter(info), std::runtime_error);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(list.IsIdle());
    EXPECT_FALSE(list.IsFiltered());
    EXPECT_FALSE(list.Filtering());
    EXPECT_EQ(list.Count(), 7);
    EXPECT_EQ(ThreadHelper.Count(), 0u);
}

TEST_F(TFileListTest, TheRegistryStopsARunningFilter) {
    TFilterInfo info = NameFilter("b");
    int examined = 0;
    info.OnMatch = [&](const TVirtualItem&, const TFilter&) {
        ++examined;
        return true;
    };
    // Stopping from the first progress report ends the pass after one row, and that single match
    // stays shown.
    info.OnProgress = [&](int, bool) { ThreadHelper.FreeAll(); };
    list.ApplyFilter(info);
    EXPECT_EQ(examined, 1);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(ThreadHelper.Count(), 0u);
}

TEST_F(TFileListTest, TypeAheadComparesThePartThatBothHave) {
    TVirtualList names;
    // The shortest name, "AB", sits before longer ones that also begin with it, so the start index
    // decides which is found.
    for (const wchar_t* name : {L"x.ies", L"AB", L"abcd", L"abc.ies"}) {
        AddFile(names, name);
    }
    struct TCase {
        int Start;
        const char* Typed;
        int Found;
    };
    // Only the length that both texts share is compared, ignoring case. "abc" from 0 therefore
    // finds "AB" at 1, and so does "abx", while "abc" from 2 finds "abcd". A start past the last
    // row and an empty text both give -1.
    for (const TCase& test : {TCase{0, "abc", 1}, TCase{2, "abc", 2}, TCase{0, "X", 0}, TCase{0, "abx", 1},
                              TCase{0, "b", -1}, TCase{4, "a", -1}, TCase{0, "", -1}}) {
        EXPECT_EQ(names.FindCaption(test.Start, test.Typed), test.Found) << test.Typed << " from " << test.Start;
    }
}

TEST_F(TFileListTest, CaptionLinesGoRoundFromFourToOne) {
    std::vector<int> lines;
    for (int i = 0; i < 4; ++i) {
        list.NextCaptionLines();
        lines.push_back(list.CaptionLines());
    }
    // The first step of a new list leads to 4; after 4 the count wraps to 1, not 0.
    EXPECT_EQ(lines, (std::vector<int>{4, 1, 2, 3}));
}

TEST_F(TFileListTest, ThumbnailsAreKeptRestoredAndDroppedAlsoForHiddenRows) {
    TThumbSlot unusable;
    // No thumbnail size has been set yet, so there is no surface to take a picture from.
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { list.UpdateThumb(unusable); }), "UpdateThumb something happens");
    list.SetThumbSize(16);
    ASSERT_TRUE(list.Surface());
    EXPECT_EQ(list.Surface().Width(), 32);

    TVirtualItem& row = list.Item(3); // "a.ldt", which the filter below hides
    // A known byte fills the surface and is stored in both slots. The surface is then zeroed, so
    // that finding 0x5a in it again can only come from the restore.
    std::fill_n(list.Surface().Bits(), 32 * 32 * 4, std::uint8_t{0x5a});
    list.UpdateThumb(row.DiagramThumb);
    list.UpdateThumb(row.RenderThumb);
    std::fill_n(list.Surface().Bits(), 32 * 32 * 4, std::uint8_t{0});
    ASSERT_TRUE(list.RestoreThumb(row.DiagramThumb));
    EXPECT_EQ(list.Surface().Bits()[100], 0x5a);

    // With false as the last argument the slot is only marked stale: its bytes stay, yet restoring
    // it is refused. The diagram slot of the same row is left alone.
    list.InvalidateThumb(row, TThumbKind::Rendered, false);
    EXPECT_FALSE(row.DiagramThumb.Stale);
    EXPECT_TRUE(row.RenderThumb.Stale);
    EXPECT_FALSE(row.RenderThumb.Bits.empty());
    EXPECT_FALSE(list.RestoreThumb(row.RenderThumb));

    list.SetMethod(false); // unchanged: kept
    EXPECT_FALSE(row.DiagramThumb.Stale);
    list.ApplyFilter(NameFilter("b"));
    // The row is hidden by the filter here, so a method change that went through the shown rows
    // alone would miss it.
    ASSERT_EQ(list.IndexOf(row), -1);
    list.SetMethod(true);
    EXPECT_TRUE(row.DiagramThumb.Stale);
    EXPECT_TRUE(row.DiagramThumb.Bits.empty());
    EXPECT_TRUE(row.RenderThumb.Bits.empty());
}

TEST(GetSelectionKinds, CountUnreadFilesByNameAndReadOnesByTheirContent) {
    const auto fileRow = [](const std::wstring& name, TLoadState state, bool invalid, int type) {
        auto row = std::make_unique<TVirtualItem>();
        row->Data = std::make_unique<TiesData>(CreateIesData(name));
        row->Data->State = state;
        row->Data->Ies.Invalid = invalid;
        row->Data->Ies.PhotType = static_cast<std::uint16_t>(type);
        return row;
    };
    // This row has no Data, so the function must pass over folders before reading any.
    TVirtualItem folder;
    folder.NonFile = true;
    const auto unreadIes = fileRow(L"a.ies", TLoadState::NotRead, true, 0);
    const auto validLdt = fileRow(L"b.ldt", TLoadState::Parsed, false, 1);
    const auto brokenLdt = fileRow(L"c.ldt", TLoadState::Parsed, true, 1);
    const auto typeA = fileRow(L"d.ies", TLoadState::Parsed, false, 3);
    const auto typeB = fileRow(L"e.ies", TLoadState::Parsed, false, 2);
    struct TCase {
        std::vector<const TVirtualItem*> Rows;
        // IES contributes 2 and LDT 4, so 6 means that both kinds are selected.
        std::uint8_t Kinds;
    };
    // The unread a.ies counts by its name although it is marked invalid. Files that were read
    // count only when valid, and the IES file of type 3 adds nothing while the one of type 2 does.
    // The folder and broken LDT add nothing, which leaves 4 in the last case.
    const std::vector<TCase> cases = {
        {{&folder}, 0},     {{unreadIes.get(), validLdt.get()}, 6},          {{typeA.get(), brokenLdt.get()}, 0},
        {{typeB.get()}, 2}, {{&folder, brokenLdt.get(), validLdt.get()}, 4},
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        EXPECT_EQ(GetSelectionKinds(cases[index].Rows), cases[index].Kinds) << "case " << index;
    }
}

TEST(FileIcons, AChangedFileGetsTheChangedIconOfItsKind) {
    // The order is plain IES, plain LDT, changed IES, changed LDT, as the pairs below show.
    const TFileIcons icons{10, 20, 11, 21};
    for (const auto& [name, plain, changed] : {std::tuple{L"a.ies", 10, 11}, std::tuple{L"a.ldt", 20, 21}}) {
        TVirtualItem row;
        row.Data = std::make_unique<TiesData>(CreateIesData(name));
        row.Data->Changed = true; // not read yet: the mark is not known
        SetFileIcon(row, icons);
        EXPECT_EQ(row.SysIcon, plain);
        row.Data->State = TLoadState::Parsed;
        SetFileIcon(row, icons);
        EXPECT_EQ(row.SysIcon, changed);
        EXPECT_NE(row.ImageIndex, 0);
    }
}

using TFolderListingTest = TComTest;

TEST_F(TFolderListingTest, ListsThePhotometricFilesOfAFolderUnreadWithAbsoluteLists) {
    const TScratchFolder scratch;
    // The extension is matched ignoring case and only at the end of the name, so Two.LDT is listed
    // and four.ies.bak is not. The content "x" is no photometry, which does not matter as nothing
    // is read yet.
    for (const wchar_t* name : {L"one.ies", L"Two.LDT", L"three.txt", L"four.ies.bak"}) {
        scratch.Write(name, "x");
    }
    // A folder whose name ends in .ies must not be taken for a file.
    scratch.MakeFolder(L"five.ies");
    const TItemIdList folderPidl = PidlFromPath(scratch.Path());
    ASSERT_TRUE(folderPidl);
    TComPtr<IShellFolder> folder;
    ASSERT_EQ(DesktopFolder().BindToObject(folderPidl.Get(), nullptr, IID_IShellFolder, folder.ReceiveVoid()), S_OK);

    TVirtualList list;
    list.SetFolder(folderPidl.Get());
    // The path ends in a backslash, so a file name can be appended directly, as done below.
    EXPECT_EQ(list.FolderPath().back(), L'\\');
    EXPECT_EQ(EnumPhotometricFiles(list, *folder.Get(), folderPidl.Get(), {7, 8, 0, 0}), 2);
    list.Sort(ByName);
    ASSERT_EQ(Names(list), (std::vector<std::wstring>{L"Two.LDT", L"one.ies"}));
    const TVirtualItem& ldt = list.Item(0);
    EXPECT_EQ(ldt.AnsiName, "Two.LDT");
    EXPECT_EQ(ldt.SysIcon, 8);
    EXPECT_EQ(ldt.Data->State, TLoadState::NotRead);
    EXPECT_EQ(ldt.Data->Kind, TFileKind::Ldt);
    // The row's item id list is absolute: it resolves to the full path without the folder's help.
    EXPECT_EQ(PidlToParsingName(ldt.Pidl.Get()), list.FolderPath() + L"Two.LDT");
    EXPECT_EQ(list.Item(1).SysIcon, 7);
}

} // namespace
