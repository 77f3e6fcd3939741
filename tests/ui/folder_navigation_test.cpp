/*
 * Drives the main window's folder navigation against scratch folders on disk and checks that the
 * tree, the list, the history and the option controls agree afterwards. The fixture makes the
 * folders before the base SetUp runs, and AfterShow creates the folder tree, which the tests need
 * before they navigate. A test then calls a handler on Navigation() or changes a control, and
 * reads the outcome from State() and from the two views. Where a result may arrive by a posted
 * message, the test pumps messages until it shows.
 */
#include <windows.h>

#include "core/paths.h"
#include "core/win/file_system.h"
#include "main_window_fixture.h"
#include "shell/folder_tree.h"
#include "support/narrow_text.h"
#include "toolkit/application.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/list_view.h"
#include "toolkit/radio_button.h"
#include "toolkit/tree_view.h"
#include "toolkit/window_driver.h"
#include "ui/main/folder_navigation.h"
#include "ui/main/main_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Strips a trailing backslash from both paths and compares without case, so `A\Sub1\` as typed
// equals `A\Sub1` as the shell reports it.
bool SamePath(const std::wstring& a, const std::wstring& b) {
    return lstrcmpiW(ExcludeTrailingBackslashW(a).c_str(), ExcludeTrailingBackslashW(b).c_str()) == 0;
}

class TFolderNavigationTest : public TMainWindowTest {
protected:
    void SetUp() override {
        // A has no entry of its own: it comes into being as the parent of Sub1 and Sub2. B and C
        // stay empty, so their lists hold no folder or file rows.
        for (const wchar_t* name : {L"A\\Sub1", L"A\\Sub2", L"B", L"C"}) {
            Scratch.MakeFolder(name);
        }
        Scratch.Write(L"A\\lamp.ies", "");
        TMainWindowTest::SetUp();
    }

    // Pumping lets messages posted while the tree is created run here and not in the middle of a
    // test body.
    void AfterShow() override {
        Navigation().ButtonCreateTreeClick();
        PumpPending();
    }

    TFolderNavigation& Navigation() const { return Window->Navigation(); }
    TTreeView& Tree() const { return Window->FolderTreeView(); }
    TListView& List() const { return Window->FolderListView(); }
    template <typename T>
    T& Named(const wchar_t* name) const {
        T* control = Window->Find<T>(name);
        EXPECT_NE(control, nullptr) << Narrow(name);
        return *control;
    }

    // A listed node without a pidl gives an empty path, which matches no scratch folder, so the
    // comparison fails with a message.
    std::wstring ListedPath() const {
        const ITEMIDLIST* pidl = GetNodePidl(State().ListedNode);
        return pidl != nullptr ? PidlToParsingName(pidl) : std::wstring();
    }
    // Reads the rows through Count and Item, so under a filter it gives the rows that pass and not
    // the full list.
    std::vector<std::wstring> RowNames() const {
        std::vector<std::wstring> names;
        for (int index = 0; index < State().List.Count(); ++index) {
            names.push_back(State().List.Item(index).WideName);
        }
        return names;
    }
    // Returns void because ASSERT_TRUE needs that. A failed assertion leaves this helper, not the
    // test that called it.
    void Navigate(const std::wstring& path) const { ASSERT_TRUE(Navigation().NavigateToPath(path)) << Narrow(path); }
};

TEST_F(TFolderNavigationTest, PathsOpenTheirOwnFolderAndRememberTheFile) {
    struct TCase {
        const wchar_t* Path;
        const wchar_t* Folder;
        const wchar_t* Name;
    };
    // The file part is split off even when no such file exists: `C\missing.ies` lists C and
    // remembers missing.ies. A trailing backslash, as in `A\Sub1\`, still means the folder, with
    // no name to remember. The last case opens A again after lamp.ies was remembered there, so the
    // name must have been emptied.
    const TCase cases[] = {
        {L"A\\lamp.ies", L"A", L"lamp.ies"},       {L"B", L"B", L""}, {L"A\\Sub1\\", L"A\\Sub1", L""},
        {L"C\\missing.ies", L"C", L"missing.ies"}, {L"A", L"A", L""},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(Narrow(test.Path));
        // Cleared before each case, so a flag still set after the navigation comes from this case
        // and not from the one before.
        State().SelectPending = false;
        Navigate(Scratch.Path(test.Path));
        EXPECT_TRUE(SamePath(ListedPath(), Scratch.Path(test.Folder))) << Narrow(ListedPath());
        EXPECT_EQ(State().ListedNode, Tree().Selected());
        EXPECT_EQ(State().RememberedName, test.Name);
        // The selection has picked the remembered file, when there is one, and made it current.
        EXPECT_FALSE(State().SelectPending);
        // Of the names in the table, lamp.ies is the one on disk. In the other cases the current
        // path must not end in it, which also catches a path left over from the first case.
        const bool fileExists = std::wstring_view(test.Name) == L"lamp.ies";
        EXPECT_EQ(State().CurrentFilePath.ends_with(L"\\lamp.ies"), fileExists) << Narrow(State().CurrentFilePath);
        EXPECT_TRUE(SamePath(State().CurrentFolder.ParsingName, Scratch.Path(test.Folder)));
        EXPECT_TRUE(SamePath(State().List.FolderPath(), Scratch.Path(test.Folder)));
    }
}

TEST_F(TFolderNavigationTest, AFileInAMissingFolderChangesNothing) {
    Navigate(Scratch.Path(L"A\\lamp.ies"));
    TTreeNode* listed = State().ListedNode;
    // Cleared so that the check below shows whether the refused call set it.
    State().SelectPending = false;
    const int historySlots = State().History.SlotCount();

    // Unlike a missing file in an existing folder, which opens the folder, a missing folder
    // refuses the whole path. Tree, list, remembered name and history must then be as they were.
    EXPECT_FALSE(Navigation().NavigateToPath(Scratch.Path(L"Gone\\lamp.ies")));
    EXPECT_EQ(State().ListedNode, listed);
    EXPECT_EQ(Tree().Selected(), listed);
    EXPECT_EQ(State().RememberedName, L"lamp.ies");
    EXPECT_FALSE(State().SelectPending);
    EXPECT_EQ(State().History.SlotCount(), historySlots);
}

TEST_F(TFolderNavigationTest, RowsAreTheParentRowThenTheSubfolders) {
    Named<TCheckBox>(L"CheckBoxUp").SetChecked(true);
    Navigate(Scratch.Path(L"A"));
    // The backslash goes first, so that a path ending in one still yields the folder's own name.
    const std::wstring parent = ExtractFileNameW(ExcludeTrailingBackslashW(Scratch.Path()));
    // The folder's own file follows the folder rows.
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"..", L"Sub1", L"Sub2", L"lamp.ies"}));
    // Three rows come before the first file: `..`, Sub1 and Sub2. The list view's Tag carries the
    // same boundary, and lamp.ies makes four rows in all.
    EXPECT_EQ(State().List.FileRowStart(), 3);
    EXPECT_EQ(List().Tag, 3);
    EXPECT_EQ(List().ItemCount(), 4);
    EXPECT_EQ(State().List.Item(1).NonFile, true);
    EXPECT_TRUE(SameItem(State().List.Item(1).Pidl.Get(), PidlFromPath(Scratch.Path(L"A\\Sub1")).Get()));

    auto& style = Named<TComboBox>(L"ComboBoxUp");
    // The combo box index picks the style of the parent row's caption. The name in quotes is that
    // of the folder above A, not of A itself.
    const std::pair<int, std::wstring> captions[] = {
        {0, L"Up to '" + parent + L"'"}, {1, L".. '" + parent + L"'"}, {2, L".."}};
    for (const auto& [index, caption] : captions) {
        style.SetItemIndex(index);
        // The caption of the row already listed must change here, with no navigation in between.
        Navigation().ComboBoxUpChange();
        EXPECT_EQ(State().List.Item(0).WideName, caption) << index;
        EXPECT_EQ(Navigation().ParentItemCaption(), caption) << index;
    }
    // The next folder is listed with the caption style chosen.
    style.SetItemIndex(0);
    Navigate(Scratch.Path(L"B"));
    // B lies in the same parent as A, so the caption is unchanged, and as B is empty the parent
    // row stands alone.
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"Up to '" + parent + L"'"}));
}

TEST_F(TFolderNavigationTest, OpeningAFolderRowListsItsFolder) {
    Named<TCheckBox>(L"CheckBoxUp").SetChecked(true);
    Navigate(Scratch.Path(L"A"));
    // With the parent row shown, `..` is 0 and Sub1 is 1, so 2 is Sub2.
    List().SetItemIndex(2);
    Navigation().OpenListFolderRow();
    ASSERT_TRUE(PumpUntil([&] { return SamePath(ListedPath(), Scratch.Path(L"A\\Sub2")); })) << Narrow(ListedPath());
    // Row 0 is now the parent row of Sub2, which leads back to A.
    List().SetItemIndex(0);
    Navigation().OpenListFolderRow();
    ASSERT_TRUE(PumpUntil([&] { return SamePath(ListedPath(), Scratch.Path(L"A")); })) << Narrow(ListedPath());
}

TEST_F(TFolderNavigationTest, UpToFolderMovesTheBoundaryAlsoUnderAFilter) {
    auto& up = Named<TCheckBox>(L"CheckBoxUp");
    up.SetChecked(true);
    Navigate(Scratch.Path(L"A"));
    TVirtualList& list = State().List;
    // The full list now has six rows: `..`, Sub1, Sub2, lamp.ies, keep.ies and drop.ies. The
    // filter lets the three non-file rows and keep.ies through, hence the count of 4.
    list.AddFile(L"keep.ies", 0, nullptr, {});
    list.AddFile(L"drop.ies", 0, nullptr, {});
    TFilterInfo filter;
    filter.Filter.Text = "keep";
    filter.OnMatch = [](const TVirtualItem& row, const TFilter&) { return row.NonFile || row.WideName == L"keep.ies"; };
    list.ApplyFilter(filter);
    ASSERT_EQ(list.Count(), 4);
    // The rows were changed behind the view's back, so its count is set by hand before row 3,
    // keep.ies, is selected.
    List().SetItemCount(list.Count());
    List().SetItemIndex(3);

    // Taking out row 0 shifts everything after it by one: the boundary goes from 3 to 2, the count
    // from 4 to 3 and the selection from 3 to 2.
    up.SetChecked(false);
    EXPECT_FALSE(Named<TComboBox>(L"ComboBoxUp").Enabled());
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"Sub1", L"Sub2", L"keep.ies"}));
    EXPECT_EQ(list.FileRowStart(), 2);
    EXPECT_EQ(List().Tag, 2);
    EXPECT_EQ(List().ItemCount(), 3);
    // The selected file stays selected where it went.
    EXPECT_EQ(List().ItemIndex(), 2);

    up.SetChecked(true);
    EXPECT_TRUE(Named<TComboBox>(L"ComboBoxUp").Enabled());
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"..", L"Sub1", L"Sub2", L"keep.ies"}));
    EXPECT_EQ(List().Tag, 3);
    EXPECT_EQ(List().ItemIndex(), 3);

    // The full list changed with the filtered one.
    up.SetChecked(false);
    // The parent row was removed while the filter hid lamp.ies and drop.ies. Dropping the filter
    // shows that it left the full list as well.
    list.ResetFilter();
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"Sub1", L"Sub2", L"lamp.ies", L"keep.ies", L"drop.ies"}));
    EXPECT_EQ(list.FileRowStart(), 2);
}

TEST_F(TFolderNavigationTest, BackAndForwardWalkTheVisitedFolders) {
    for (const wchar_t* folder : {L"A", L"B", L"C"}) {
        Navigate(Scratch.Path(folder));
    }
    const auto listedIs = [&](const wchar_t* folder) { return SamePath(ListedPath(), Scratch.Path(folder)); };

    Navigation().ButtonPrevClick();
    EXPECT_TRUE(listedIs(L"B")) << Narrow(ListedPath());
    Navigation().ButtonNClick();
    EXPECT_TRUE(listedIs(L"C")) << Narrow(ListedPath());

    // A move that the tree refuses leaves the history where it was.
    const int index = State().History.Index();
    const int slots = State().History.SlotCount();
    // The tree's own handler is kept and put back right after the refused move, because the later
    // moves need the tree to accept a selection.
    TTreeNodeVetoEvent changing = Tree().OnChanging;
    Tree().OnChanging = [](TTreeView&, TTreeNode*, bool& allow) { allow = false; };
    Navigation().ButtonPrevClick();
    Tree().OnChanging = changing;
    EXPECT_TRUE(listedIs(L"C")) << Narrow(ListedPath());
    EXPECT_EQ(State().History.Index(), index);
    EXPECT_EQ(State().History.SlotCount(), slots);

    WORD key = VK_LEFT;
    Navigation().HistoryKey(key);
    // The handler zeroes the key it has dealt with, so nobody else acts on it.
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(listedIs(L"B")) << Narrow(ListedPath());
    Navigation().ButtonPrevClick();
    EXPECT_TRUE(listedIs(L"A")) << Narrow(ListedPath());
    // The first folder has nothing behind it.
    key = VK_LEFT;
    Navigation().HistoryKey(key);
    // The key counts as dealt with even where no move is possible.
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(listedIs(L"A")) << Narrow(ListedPath());
    EXPECT_EQ(State().History.Index(), 0);
    // Going back did not drop the slots ahead: from A in slot 0, two moves forward reach C in slot
    // 2.
    Navigation().ButtonNClick();
    Navigation().ButtonNClick();
    EXPECT_TRUE(listedIs(L"C")) << Narrow(ListedPath());
}

TEST_F(TFolderNavigationTest, BackReselectsTheRowsLeftSelected) {
    Navigate(Scratch.Path(L"A"));
    // Files follow the folder rows, so the last row is lamp.ies whether or not a parent row is
    // shown.
    List().SetItemIndex(State().List.Count() - 1);
    const std::wstring picked = State().List.Item(List().ItemIndex()).WideName;
    Navigate(Scratch.Path(L"B"));
    Navigation().ButtonPrevClick();
    ASSERT_GE(List().ItemIndex(), 0);
    EXPECT_EQ(State().List.Item(List().ItemIndex()).WideName, picked);
}

TEST_F(TFolderNavigationTest, LeavingTheTreeWithDownHeldListsTheFolderReached) {
    Navigate(Scratch.Path(L"A"));
    TTreeNode* start = State().ListedNode;
    // SendInput delivers to whichever window has the focus, so the tree must have it before the
    // key goes down.
    Tree().SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return Tree().Focused(); }));

    INPUT press{};
    press.type = INPUT_KEYBOARD;
    press.ki.wVk = VK_DOWN;
    // The key goes down and is not released yet, which is the state the next checks need.
    SendInput(1, &press, sizeof press);
    ASSERT_TRUE(PumpUntil([&] { return Tree().Selected() != start; }));
    EXPECT_FALSE(State().TreeChangeEnabled);
    // The tree's delayed report of the move lists nothing while the key is held.
    Navigation().FolderTreeViewChange(Tree().Selected());
    EXPECT_EQ(State().ListedNode, start);

    TTreeNode* reached = Tree().Selected();
    // Moving the focus first sends the release to the list and not to the tree. The folder reached
    // must be listed all the same, and tree changes enabled again.
    List().SetFocus();
    press.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &press, sizeof press);
    ASSERT_TRUE(PumpUntil([&] { return State().ListedNode == reached; }));
    EXPECT_TRUE(State().TreeChangeEnabled);
}

TEST_F(TFolderNavigationTest, TheRootNeverCollapses) {
    Navigate(Scratch.Path(L"A"));
    TTreeNode* root = Tree().FirstNode();
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->Expanded());
    root->Collapse();
    EXPECT_TRUE(root->Expanded());
    // The listed folder A has two subfolders, so it can be expanded, and its collapse shows that
    // the refusal concerns the root alone.
    TTreeNode* listed = State().ListedNode;
    listed->Expand();
    listed->Collapse();
    EXPECT_FALSE(listed->Expanded());
}

TEST_F(TFolderNavigationTest, PresetRadiosFollowTheBoxes) {
    auto& lines = Named<TCheckBox>(L"CheckBoxLines");
    auto& expand = Named<TCheckBox>(L"CheckBoxExpand");
    auto& hot = Named<TCheckBox>(L"CheckBoxHotTrack");
    struct TCase {
        bool Lines, Expand, Hot;
        const wchar_t* Radio;
    };
    // Lines alone is the 9X preset, and expand with hot tracking but no lines is XP. The remaining
    // rows fit neither and must select the custom radio.
    const TCase cases[] = {
        {true, false, false, L"RadioButton9X"},     {false, true, true, L"RadioButtonXP"},
        {true, true, true, L"RadioButtonCustom"},   {false, false, false, L"RadioButtonCustom"},
        {false, true, false, L"RadioButtonCustom"},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(Narrow(test.Radio));
        lines.SetChecked(test.Lines);
        expand.SetChecked(test.Expand);
        hot.SetChecked(test.Hot);
        EXPECT_TRUE(Named<TRadioButton>(test.Radio).Checked());
        EXPECT_EQ((GetWindowLongW(Tree().Handle(), GWL_STYLE) & TVS_HASLINES) != 0, test.Lines);
    }

    // A style radio sets the boxes, and the boxes' own handlers style the tree.
    Named<TRadioButton>(L"RadioButtonXP").SetChecked(true);
    EXPECT_FALSE(lines.Checked());
    EXPECT_TRUE(expand.Checked());
    EXPECT_TRUE(hot.Checked());
    // Masking both bits and comparing with one checks in a single step that hot tracking is on and
    // the lines are off.
    EXPECT_EQ(GetWindowLongW(Tree().Handle(), GWL_STYLE) & (TVS_HASLINES | TVS_TRACKSELECT), TVS_TRACKSELECT);
    Named<TRadioButton>(L"RadioButton9X").SetChecked(true);
    EXPECT_TRUE(lines.Checked());
    EXPECT_FALSE(expand.Checked());
    EXPECT_FALSE(hot.Checked());
    EXPECT_TRUE(Named<TRadioButton>(L"RadioButton9X").Checked());

    // The list box's radios read the upper bits.
    const struct {
        bool HandPoint, UnderlineHot, UnderlineCold, HotTrack;
        const wchar_t* Radio;
    } listCases[] = {
        {false, false, false, false, L"RadioButtonL9X"},
        {true, true, false, false, L"RadioButtonLXP"},
        {true, true, true, false, L"RadioButtonLCustom"},
        {false, false, false, true, L"RadioButtonLCustom"},
    };
    // All four boxes off is L9X, and hand pointer with underlined hot row is LXP. One box more,
    // such as UnderlineCold in the third case, makes it custom.
    for (const auto& test : listCases) {
        SCOPED_TRACE(Narrow(test.Radio));
        Named<TCheckBox>(L"CheckBoxHandPont").SetChecked(test.HandPoint);
        Named<TCheckBox>(L"CheckBoxUnderlineHot").SetChecked(test.UnderlineHot);
        Named<TCheckBox>(L"CheckBoxUnderlineCold").SetChecked(test.UnderlineCold);
        Named<TCheckBox>(L"CheckBoxLHotTrack").SetChecked(test.HotTrack);
        Navigation().SyncPresetRadios();
        EXPECT_TRUE(Named<TRadioButton>(test.Radio).Checked());
    }
}

} // namespace
