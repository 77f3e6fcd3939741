#include <windows.h>

#include "ui/folder_history.h"

#include "shell/com_fixture.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Folders A to D, each holding the files f0.ies and f1.ies, listed the way the main window lists them.
class TFolderHistoryTest : public TComTest {
protected:
    std::wstring Folder(wchar_t name) const { return scratch.Path(std::wstring(1, name)); }

    void SetUp() override {
        TComTest::SetUp();
        for (const wchar_t name : std::wstring(L"ABCD")) {
            scratch.Write(std::wstring(1, name) + L"\\f0.ies", "x");
            scratch.Write(std::wstring(1, name) + L"\\f1.ies", "x");
        }
    }

    void List(wchar_t name) {
        list.Clear();
        for (const wchar_t* file : {L"f0.ies", L"f1.ies"}) {
            list.AddFile(file, 0, nullptr, PidlFromPath(Folder(name) + L"\\" + file));
        }
    }

    // Leaves the listed folder with the tree on it and its row `focused` focused and selected.
    void Leave(wchar_t name, int focused) {
        TTreeState tree;
        tree.Selected = PidlFromPath(Folder(name));
        tree.Top = PidlFromPath(scratch.Path());
        history.Store(std::string(1, static_cast<char>(name)), tree, list, list.SelectionOf(focused, {focused}));
    }

    // Which folder the current slot's tree state selects, and which row it focuses when `name` is listed.
    std::wstring SelectedFolder() const { return PidlToParsingName(history.TreeState().Selected.Get()); }
    int FocusedIn(wchar_t name) {
        List(name);
        return list.PlacesOf(history.SelectedItems(list)).Focused;
    }

    TScratchFolder scratch;
    TVirtualList list;
    TBrowseHistory history;
};

TEST_F(TFolderHistoryTest, AFreshHistoryCannotMoveAndIsBlank) {
    EXPECT_FALSE(history.Back());
    EXPECT_FALSE(history.Forward());
    EXPECT_TRUE(history.IsBlank());
    EXPECT_FALSE(history.TreeState().Selected);
    EXPECT_EQ(history.SelectedItems(list).Focused, NoRow);
}

TEST_F(TFolderHistoryTest, BackAndForwardWriteTheSlotOfTheFolderLeft) {
    List(L'A');
    Leave(L'A', 0);
    List(L'B');
    Leave(L'B', 1);
    List(L'C');
    EXPECT_EQ(history.SlotCount(), 3);
    EXPECT_EQ(history.Index(), 2);
    EXPECT_TRUE(history.IsBlank());

    ASSERT_TRUE(history.Back());
    EXPECT_EQ(history.Index(), 1);
    EXPECT_EQ(SelectedFolder(), Folder(L'B'));
    Leave(L'C', 1); // the restore of B leaves C
    EXPECT_EQ(FocusedIn(L'B'), 1);

    ASSERT_TRUE(history.Forward());
    EXPECT_EQ(SelectedFolder(), Folder(L'C'));
    Leave(L'B', 0);
    EXPECT_EQ(FocusedIn(L'C'), 1);
    EXPECT_FALSE(history.Forward());
    ASSERT_TRUE(history.Back());
    EXPECT_EQ(history.Caption(), "B");
    EXPECT_EQ(FocusedIn(L'B'), 0);
}

TEST_F(TFolderHistoryTest, ANewFolderAfterGoingBackDropsTheSlotsAhead) {
    for (const wchar_t name : std::wstring(L"ABC")) {
        List(name);
        Leave(name, 0);
    }
    ASSERT_TRUE(history.Back());
    Leave(L'C', 0);
    ASSERT_TRUE(history.Back());
    Leave(L'B', 0);
    EXPECT_EQ(history.Index(), 1);
    EXPECT_EQ(history.Caption(), "B");
    ASSERT_TRUE(history.Back());
    Leave(L'B', 0);
    List(L'A');
    Leave(L'A', 1); // then D is opened
    EXPECT_EQ(history.Index(), 1);
    EXPECT_EQ(history.SlotCount(), 2);
    EXPECT_TRUE(history.IsBlank());
    EXPECT_FALSE(history.Forward());
    ASSERT_TRUE(history.Back());
    EXPECT_EQ(SelectedFolder(), Folder(L'A'));
    EXPECT_EQ(FocusedIn(L'A'), 1);
}

TEST_F(TFolderHistoryTest, AMoveThatDoesNotHappenLeavesTheHistoryAsItWas) {
    List(L'A');
    Leave(L'A', 0);
    List(L'B');
    // A second move back that cannot happen does not forget the first: leaving B still writes B's slot, not A's.
    ASSERT_TRUE(history.Back());
    EXPECT_FALSE(history.Back());
    Leave(L'B', 1);
    EXPECT_EQ(history.Index(), 0);
    EXPECT_EQ(history.SlotCount(), 2);
    EXPECT_EQ(SelectedFolder(), Folder(L'A'));
    ASSERT_TRUE(history.Forward());
    EXPECT_EQ(SelectedFolder(), Folder(L'B'));

    // A move whose folder could not be shown is taken back, and the next leave is a new navigation from A.
    history.CancelMove();
    EXPECT_EQ(history.Index(), 0);
    List(L'A');
    Leave(L'A', 1);
    EXPECT_EQ(history.Index(), 1);
    EXPECT_EQ(history.SlotCount(), 2);
    EXPECT_TRUE(history.IsBlank());
    ASSERT_TRUE(history.Back());
    EXPECT_EQ(FocusedIn(L'A'), 1);
}

TEST_F(TFolderHistoryTest, RowsDeletedMeanwhileAreLeftOutOfTheSelection) {
    List(L'A');
    history.Store("A", {}, list, list.SelectionOf(1, {0, 1}));
    List(L'B');
    ASSERT_TRUE(history.Back());
    List(L'A');
    list.Delete(1);
    const TListSelection selection = history.SelectedItems(list);
    EXPECT_EQ(selection.Focused, NoRow);
    ASSERT_EQ(selection.Selected.size(), 1u);
    EXPECT_EQ(list.IndexOfId(selection.Selected[0]), 0);
}

} // namespace
