/*
 * Tests the file list's context menu: which items show for a selection, what their captions say,
 * and which keys and clicks run their commands. Most tests select rows in a scratch folder with
 * one subfolder and three files, then call UpdatePopupMenu, which works out the items without
 * opening the menu. The keyboard tests send real key presses and pump messages until the click
 * count or a control changes. They then pump what is still pending and look again, so that a
 * command run twice is noticed. The sorting tests compare the check box, the menu item's check and
 * the order of the file rows.
 */
#include "list_window_fixture.h"

#include "core/photometry.h"
#include "core/win/shared_state.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/panel.h"
#include "toolkit/speed_button.h"
#include "toolkit/tree_view.h"
#include "ui/main/folder_navigation.h"

#include <map>

namespace {

// The second argument of ListSelectionKind is the first file row. With 2 there, row 2 alone is one
// file and row 0 alone is a folder. Two folder rows count as Mixed, although they are of one kind.
TEST(ListSelectionKind, TellsTheKindsOfRowsSelected) {
    struct TCase {
        std::vector<int> Rows;
        int Kind;
    };
    // Rows 0 and 1 are folder rows.
    const TCase cases[] = {
        {{}, SelectionKind::NoneOrFolder}, {{2}, SelectionKind::OneFile},  {{0}, SelectionKind::NoneOrFolder},
        {{2, 3}, SelectionKind::Files},    {{0, 1}, SelectionKind::Mixed}, {{1, 2, 3}, SelectionKind::Mixed},
    };
    for (const TCase& test : cases) {
        EXPECT_EQ(ListSelectionKind(test.Rows, 2), test.Kind) << test.Rows.size();
    }
}

TEST(ArrangeCaptions, TakeTheHeaderLinesAndTheFileNameForEmptyDashedOrMissingLines) {
    TiesData data;
    data.FileName = L"own.ies";
    data.Info = {"", "lamp.ies", "T-1", "-", "", "Spot"};
    const auto captions = ArrangeCaptions(&data, true);
    EXPECT_EQ(captions, (std::array<std::wstring, 7>{L"lamp.ies", L"T-1", L"lamp.ies", L"lamp.ies", L"Spot",
                                                     L"lamp.ies", L"lamp.ies"}));

    data.Info.resize(1);
    EXPECT_EQ(ArrangeCaptions(&data, true)[3], L"own.ies") << "no info lines at all: the record's own name";
    // With false the fixed captions are used even though a record is passed; a null record gives
    // them too, whatever the flag says.
    EXPECT_EQ(ArrangeCaptions(&data, false)[2], L"Manufacturer");
    EXPECT_EQ(ArrangeCaptions(nullptr, true)[6], L"Lamp catalog");
}

using TListMenuTest = TListWindowTest;

TEST_F(TListMenuTest, ItemsShowByTheKindOfSelection) {
    struct TCase {
        const char* What;
        std::vector<std::wstring> Rows;
        // Open, Export Image, Explore, Delete, Copy Filename
        std::vector<bool> Visible;
    };
    // The flags stand in the order of the names array below, so a new column needs an entry in
    // both.
    const TCase cases[] = {
        {"none", {}, {false, false, true, false, false}},
        {"one file", {L"zero.ies"}, {true, true, false, true, true}},
        {"two files", {L"zero.ies", L"typeb.ies"}, {false, true, false, true, false}},
        {"one folder", {L"sub"}, {false, false, true, false, false}},
        {"files and a folder", {L"zero.ies", L"typeb.ies", L"sub"}, {false, false, false, false, false}},
    };
    const wchar_t* const names[] = {L"Open1", L"SaveBitmap", L"Explore1", L"Delete1", L"miCopytoClipboard"};
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.What);
        Select(test.Rows);
        Menu().UpdatePopupMenu();
        for (std::size_t i = 0; i < std::size(names); ++i) {
            EXPECT_EQ(Menu().Item(names[i])->Visible, test.Visible[i]) << i;
        }
        EXPECT_TRUE(Menu().Item(L"Refresh")->Visible) << "items without a Tag always show";
        EXPECT_FALSE(Menu().Item(L"Rename1")->Visible);
        // Column 2 is Explore1, which shows for a folder or for no selection. Where it is hidden,
        // AddToFavorites1 has to be hidden too.
        if (!test.Visible[2]) {
            EXPECT_FALSE(Menu().Item(L"AddToFavorites1")->Visible) << "only for a folder or none";
        }
        // Looking at the first row is enough, because the mixed case names its files before the
        // folder.
        EXPECT_EQ(Menu().Item(L"miConvertToLDT")->Visible, !test.Rows.empty() && test.Rows.front() != L"sub")
            << "an IES file is among the rows";
        EXPECT_FALSE(Menu().Item(L"miConvertToIES")->Visible);
    }
}

TEST_F(TListMenuTest, TypeCItemFollowsTheCurrentFile) {
    // A null caption means that the item stays hidden, as for a file that needs neither change.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"typeb.ies", L"Save as Type C"}, {L"turned.ies", L"Rotate to Zero"}, {L"zero.ies", nullptr}};
    for (const auto& [name, caption] : cases) {
        Select({name});
        // An invalid record would make the checks below say nothing about the type or the
        // rotation, so the test stops here.
        ASSERT_FALSE(CurrentIes.Invalid);
        Menu().UpdatePopupMenu();
        const TMenuItem& item = *Menu().Item(L"miSaveAsTypeC");
        EXPECT_EQ(item.Visible, caption != nullptr) << name;
        if (caption != nullptr) {
            EXPECT_EQ(item.Caption, caption);
        }
    }
    Select({L"typeb.ies", L"turned.ies"});
    Menu().UpdatePopupMenu();
    EXPECT_FALSE(Menu().Item(L"miSaveAsTypeC")->Visible) << "only for one file";
}

// The seven keyword captions change with the selection, while the separator and Sort after them
// stay the same in both lists.
TEST_F(TListMenuTest, ArrangeCaptionsComeFromTheSelectedFileAndGoBackWithoutOne) {
    Select({L"zero.ies"});
    Menu().UpdatePopupMenu();
    const auto captions = [&] {
        std::vector<std::wstring> texts;
        for (const auto& item : Menu().Item(L"Arrangeby1")->Items()) {
            texts.push_back(item->Caption);
        }
        return texts;
    };
    EXPECT_EQ(captions(), (std::vector<std::wstring>{L"zero.ies", L"T-1", L"Maker", L"Spot", L"zero.ies", L"zero.ies",
                                                     L"zero.ies", L"-", L"Sort"}));

    // A folder row has no record to take texts from, so the fixed captions must replace those left
    // by the file before.
    Select({L"sub"});
    Menu().UpdatePopupMenu();
    EXPECT_EQ(captions(), (std::vector<std::wstring>{L"File name", L"Test", L"Manufacturer", L"Luminaire",
                                                     L"Luminaire catalog", L"Lamp", L"Lamp catalog", L"-", L"Sort"}));
}

TEST_F(TListMenuTest, FavouritesSubmenuSaysNoneWithoutFavourites) {
    // The update runs twice on purpose: if the submenu were filled without being emptied first, it
    // would hold two items.
    Menu().UpdatePopupMenu();
    Menu().UpdatePopupMenu();
    const auto& items = Menu().Item(L"Favorites1")->Items();
    ASSERT_EQ(items.size(), 1u) << "rebuilt, not added to";
    EXPECT_EQ(items.front()->Caption, L"None");
    EXPECT_FALSE(items.front()->Enabled);
}

// The icon index is valid in the menu's image list while Openfolder1 shows, and -1, meaning no
// icon, once a file row hides it.
TEST_F(TListMenuTest, TheFavouritesSubmenuHasItsIconBesideTheFolderItems) {
    TMenuItem& favorites = *Menu().Item(L"Favorites1");
    Select({L"sub"});
    Menu().UpdatePopupMenu();
    ASSERT_TRUE(Menu().Item(L"Openfolder1")->Visible);
    EXPECT_GE(favorites.ImageIndex, 0);
    EXPECT_LT(favorites.ImageIndex, ImageList_GetImageCount(Menu().PopupMenu().Images));

    Select({L"zero.ies"});
    Menu().UpdatePopupMenu();
    ASSERT_FALSE(Menu().Item(L"Openfolder1")->Visible);
    EXPECT_EQ(favorites.ImageIndex, -1);
}

// The caption names what a click would do, so a visible panel gives Hide and a hidden one gives
// Show. It is brought up to date by UpdatePopupMenu.
TEST_F(TListMenuTest, ShowOptionsCaptionFollowsThePanel) {
    Window->PanelMain().SetVisible(true);
    Menu().UpdatePopupMenu();
    EXPECT_EQ(Menu().Item(L"ShowOptionsPanel")->Caption, L"Hide Options Panel");
    Window->PanelMain().SetVisible(false);
    Menu().UpdatePopupMenu();
    EXPECT_EQ(Menu().Item(L"ShowOptionsPanel")->Caption, L"Show Options Panel");
}

// Closes the context menu as soon as it shows, and notes that it did.
TListMenu* WatchedMenu = nullptr;
// The counter and the watched menu are globals because a timer callback gets no pointer of the
// caller's own.
int MenusSeen = 0;
void CALLBACK CloseShownMenu(HWND, UINT, UINT_PTR, DWORD) {
    // A tick may come before the menu is up or after it has closed; only one that finds a menu
    // handle counts it and ends the menu.
    if (WatchedMenu != nullptr && WatchedMenu->PopupMenu().Handle() != nullptr) {
        ++MenusSeen;
        EndMenu();
    }
}

TEST_F(TListMenuTest, ARightReleaseAndTheMenuKeyOpenTheMenuOnce) {
    WatchedMenu = &Menu();
    MenusSeen = 0;
    // An open menu runs its own message loop and the test waits inside it. That loop still
    // dispatches timer messages, so the callback can close the menu from there. A timer without a
    // window is known only by the returned id, which KillTimer needs later.
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, CloseShownMenu);
    Select({L"zero.ies"});
    FocusList();

    ClickMouse(CentreOf(View()), TMouseButton::Right);
    // Having been seen is not enough: the handle must be gone too, or the next step would begin
    // with the menu still open.
    EXPECT_TRUE(PumpUntil([&] { return MenusSeen == 1 && Menu().PopupMenu().Handle() == nullptr; }));
    PumpPending();
    // Popups is the menu's own count and MenusSeen the timer's; checking both after the pending
    // messages finds a second opening.
    EXPECT_EQ(Menu().Popups(), 1);
    EXPECT_EQ(MenusSeen, 1);

    Select({L"zero.ies"});
    FocusList();
    PressKey(VK_APPS);
    EXPECT_TRUE(PumpUntil([&] { return MenusSeen == 2 && Menu().PopupMenu().Handle() == nullptr; }));
    PumpPending();
    EXPECT_EQ(Menu().Popups(), 2);
    EXPECT_EQ(Menu().LastKind(), SelectionKind::OneFile);
    KillTimer(nullptr, timer);
    // A timer message may already be queued when the timer is killed. With a null pointer such a
    // late tick does nothing.
    WatchedMenu = nullptr;
}

TEST_F(TListMenuTest, EveryShortcutRunsItsCommandOnce) {
    struct TCase {
        WORD Key;
        std::initializer_list<WORD> Held;
        const wchar_t* Item;
    };
    const TCase cases[] = {
        {'1', {VK_CONTROL}, L"List1"},
        {'2', {VK_CONTROL}, L"Thumbnails1"},
        {'3', {VK_CONTROL}, L"RenderedPreview1"},
        {VK_F1, {VK_CONTROL}, L"Filename1"},
        {VK_F2, {VK_CONTROL}, L"Test1"},
        {VK_F3, {VK_CONTROL}, L"Manufacturer1"},
        {VK_F4, {VK_CONTROL}, L"Luminaire1"},
        {VK_F5, {VK_CONTROL}, L"Luminairecatalog1"},
        {VK_F6, {VK_CONTROL}, L"Lamp1"},
        {VK_F7, {VK_CONTROL}, L"Lampcatalog1"},
        {VK_F9, {VK_CONTROL}, L"Sort1"},
        {'C', {VK_CONTROL}, L"miCopytoClipboard"},
        {'E', {VK_CONTROL}, L"Explore1"},
        {'O', {VK_CONTROL}, L"ShowOptionsPanel"},
        {'P', {VK_CONTROL}, L"Print"},
        {'R', {VK_CONTROL}, L"Render"},
        {'S', {VK_CONTROL}, L"SaveBitmap"},
        {VK_RETURN, {VK_CONTROL}, L"OpenNotepad1"},
        {VK_DELETE, {}, L"Delete1"},
        {VK_DELETE, {VK_CONTROL}, L"Delete1"},
        {VK_DELETE, {VK_SHIFT}, L"Delete1"},
    };
    // The commands that start other programs, ask in dialogs or change the disk have tests of their own; here only
    // their shortcuts count.
    for (const wchar_t* external : {L"Explore1", L"OpenNotepad1", L"Delete1", L"Print"}) {
        // Bind replaces only the command; the item's clicks are still counted, and the loop below
        // depends on that.
        Menu().Bind(external, [] {});
    }
    Select({L"zero.ies"});
    // The map is keyed by item, not by case. Delete1 has three shortcuts, so its count must go up
    // by one three times in a row.
    std::map<std::wstring, int> before;
    for (const TCase& test : cases) {
        before[test.Item] = Menu().Clicks(test.Item);
    }
    auto* caption = Window->Find<TComboBox>(L"ComboBoxCaption");
    auto* sort = Window->Find<TCheckBox>(L"CheckBoxSort");
    for (const TCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.Key << " " << test.Item);
        // The focus is set anew for each case, since a command that ran before may have moved it
        // away from the list.
        FocusList();
        const bool panelShown = Window->PanelMain().Visible();
        const TCheckState sortState = sort->State();
        PressKey(test.Key, test.Held);
        // The wait ends at the first click. Only the exact comparison after PumpPending tells one
        // run from two.
        ASSERT_TRUE(PumpUntil([&] { return Menu().Clicks(test.Item) > before[test.Item]; }));
        PumpPending();
        EXPECT_EQ(Menu().Clicks(test.Item), ++before[test.Item]);
        // Where the command is a toggle, a second run would undo it.
        if (std::wstring_view(test.Item) == L"ShowOptionsPanel") {
            EXPECT_NE(Window->PanelMain().Visible(), panelShown);
        }
        if (std::wstring_view(test.Item) == L"Sort1") {
            EXPECT_NE(sort->State(), sortState);
        }
        if (std::wstring_view(test.Item) == L"Test1") {
            EXPECT_EQ(caption->ItemIndex(), 1);
        }
    }
    // Ctrl+F1 to Ctrl+F7 choose the keywords 0 to 6, and none of the shortcuts after Ctrl+F7 moves
    // the caption box again.
    EXPECT_EQ(caption->ItemIndex(), 6) << "the last keyword asked for";
}

TEST_F(TListMenuTest, KeysReachOnlyWithTheirWholeShiftState) {
    auto* fit = Window->Find<TSpeedButton>(L"SpeedButtonFit");
    Select({L"zero.ies"});
    FocusList();

    // A toggle run twice would end where it began, so the state is compared once more after the
    // pending messages.
    const bool fitDown = fit->Down();
    PressKey('F', {VK_CONTROL});
    ASSERT_TRUE(PumpUntil([&] { return fit->Down() != fitDown; }));
    PumpPending();
    EXPECT_NE(fit->Down(), fitDown) << "turned over once";

    // With Shift held as well this is not Ctrl+A, and the one selected row stays the only one.
    PressKey('A', {VK_CONTROL, VK_SHIFT});
    PumpPending();
    EXPECT_EQ(View().SelCount(), 1);
    PressKey('A', {VK_CONTROL});
    // Three is the number of file rows; the folder row would make it four.
    ASSERT_TRUE(PumpUntil([&] { return View().SelCount() == 3; }));
    EXPECT_FALSE(View().Selected(RowOf(L"sub"))) << "only file rows";

    const int notepad = Menu().Clicks(L"OpenNotepad1");
    const int explore = Menu().Clicks(L"Explore1");
    Select({L"sub"});
    PressKey(VK_RETURN, {VK_CONTROL});
    // Explore1 does show for a folder row, so here it is the extra Shift that must keep the
    // command from running.
    PressKey('E', {VK_CONTROL, VK_SHIFT});
    PumpPending();
    EXPECT_EQ(Menu().Clicks(L"OpenNotepad1"), notepad) << "not for a folder row";
    EXPECT_EQ(Menu().Clicks(L"Explore1"), explore);

    // Enter with no row selected forgets the current file.
    Select({L"zero.ies"});
    // The path must be set before Enter is pressed, or the wait below would succeed without the
    // key doing anything.
    ASSERT_FALSE(State().CurrentFilePath.empty());
    View().SelectAll(false);
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return State().CurrentFilePath.empty(); }));
}

// From the tree, Ctrl+A adds the three file rows to the folder row selected before, which makes
// four, and then moves the focus to the list.
TEST_F(TListMenuTest, CtrlAInTheFolderTreeSelectsEveryFileRowAndGivesTheListTheFocus) {
    Select({L"sub"});
    TTreeView& tree = Window->FolderTreeView();
    tree.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return tree.Focused(); }));
    PressKey('A', {VK_CONTROL});
    ASSERT_TRUE(PumpUntil([&] { return View().SelCount() == 4; }));
    EXPECT_TRUE(View().Selected(RowOf(L"sub"))) << "the rows before the files keep their state";
    EXPECT_TRUE(PumpUntil([&] { return View().Focused(); }));
}

TEST_F(TListMenuTest, PictureKeysPressTheirButtonDownEveryTime) {
    auto* render = Window->Find<TSpeedButton>(L"SpeedButtonRender");
    std::vector<bool> seen;
    // The test's handler takes the place of the button's own and notes whether the button was
    // already down when the click arrived.
    render->OnClick = [&](TControl&) { seen.push_back(render->Down()); };
    Select({L"zero.ies"});
    // The shortcut is tested on an enabled button, which needs a current file.
    ASSERT_TRUE(render->Enabled());
    FocusList();
    // A second Ctrl+R shows the open render window again; it does not close it.
    for (const std::size_t presses : {1U, 2U}) {
        PressKey('R', {VK_CONTROL});
        ASSERT_TRUE(PumpUntil([&] { return seen.size() == presses; }));
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
    EXPECT_TRUE(render->Down());
}

// The file rows' captions in list order.
std::vector<std::wstring> FileOrder(const TVirtualList& list) {
    // Folder rows stand before FileRowStart and are left out; without file rows the result is
    // empty.
    std::vector<std::wstring> names;
    for (int index = list.FileRowStart(); index < list.Count(); ++index) {
        names.push_back(list.Item(index).WideName);
    }
    return names;
}

TEST_F(TListMenuTest, TheSortBoxItsRightClickAndCtrlF9SortByTheBoxKeepingTheSelectionAndTheItemsCheck) {
    for (const wchar_t* name : {L"lamp 10.ies", L"lamp 2.ies"}) {
        Scratch.Write(name, MenuIesFile(1, {0, 90}, ""));
    }
    State().List.Clear();
    ASSERT_NO_FATAL_FAILURE(ListScratchFiles());
    // The list was filled again, so the view's Tag is set to the new first file row.
    View().Tag = State().List.FileRowStart();
    auto& sort = *Window->Find<TCheckBox>(L"CheckBoxSort");
    TMenuItem& item = *Menu().Item(L"Sort1");
    const auto scramble = [&] {
        // Descending order puts zero.ies first and differs from both expected orders, so a sort
        // that did not run cannot pass for one that did.
        State().List.Sort([](const TVirtualItem& a, const TVirtualItem& b) { return a.WideName > b.WideName; });
        View().Invalidate();
    };
    // As text, "10" comes before "2" because 1 is less than 2 as a character; as numbers, 2 comes
    // before 10.
    const std::vector<std::wstring> byText = {L"lamp 10.ies", L"lamp 2.ies", L"turned.ies", L"typeb.ies", L"zero.ies"};
    const std::vector<std::wstring> byNumber = {L"lamp 2.ies", L"lamp 10.ies", L"turned.ies", L"typeb.ies",
                                                L"zero.ies"};
    ASSERT_TRUE(sort.Checked());
    ASSERT_TRUE(item.Checked);

    // The menu key turns the box over: off leaves the order as it is.
    Select({L"turned.ies"});
    scramble();
    FocusList();
    PressKey(VK_F9, {VK_CONTROL});
    ASSERT_TRUE(PumpUntil([&] { return !sort.Checked(); }));
    EXPECT_FALSE(item.Checked);
    // The scrambled order is still there, which shows that switching the box off does not sort.
    EXPECT_EQ(FileOrder(State().List).front(), L"zero.ies");
    PressKey(VK_F9, {VK_CONTROL});
    ASSERT_TRUE(PumpUntil([&] { return sort.Checked(); }));
    EXPECT_TRUE(item.Checked);
    EXPECT_EQ(FileOrder(State().List), byText);
    // Sorting moves turned.ies to another index, so the row is found through its name and not
    // through a remembered number.
    EXPECT_EQ(State().List.Item(View().ItemFocused()).WideName, L"turned.ies") << "the selection moves with its row";
    EXPECT_EQ(View().SelCount(), 1);

    // A right click grays the box: numbers compare as numbers, and the item is not checked.
    scramble();
    // The point lies 6 pixels from the left edge at half height, and it serves for the right and
    // the left click alike.
    const POINT box = sort.ClientToScreen({6, sort.Height() / 2});
    ClickMouse(box, TMouseButton::Right);
    ASSERT_TRUE(PumpUntil([&] { return sort.State() == TCheckState::Grayed; }));
    EXPECT_FALSE(item.Checked);
    EXPECT_EQ(FileOrder(State().List), byNumber);

    // A left click on the box checks it again.
    scramble();
    ClickMouse(box);
    ASSERT_TRUE(PumpUntil([&] { return sort.Checked(); }));
    EXPECT_TRUE(item.Checked);
    EXPECT_EQ(FileOrder(State().List), byText);
}

TEST_F(TListMenuTest, ArrangeByChecksTheCaptionBoxsKeywordAlsoAfterAFolderChange) {
    // Collects the checked items among the seven keywords, so that two checks at once would show
    // as well as none. The separator and Sort behind them are not looked at.
    const auto checked = [&] {
        std::vector<int> items;
        for (int i = 0; i < 7; ++i) {
            if (Menu().Item(L"Arrangeby1")->Items()[static_cast<std::size_t>(i)]->Checked) {
                items.push_back(i);
            }
        }
        return items;
    };
    auto& caption = *Window->Find<TComboBox>(L"ComboBoxCaption");
    EXPECT_EQ(checked(), std::vector<int>{0});
    caption.SetItemIndex(2);
    // Here the box leads and the menu follows; the click on Luminaire1 below goes the other way
    // and moves the box to 3.
    Window->Passes().ComboBoxCaptionChange();
    EXPECT_EQ(checked(), std::vector<int>{2});
    Menu().ClickItem(L"Luminaire1");
    EXPECT_EQ(caption.ItemIndex(), 3);
    EXPECT_EQ(checked(), std::vector<int>{3});

    // Another folder resets the caption unless it is kept.
    Window->Find<TCheckBox>(L"CheckBoxKeep")->SetChecked(false);
    ASSERT_TRUE(Window->Navigation().NavigateToPath(Scratch.Path(L"sub")));
    EXPECT_EQ(caption.ItemIndex(), 0);
    EXPECT_EQ(checked(), std::vector<int>{0});
}

TEST_F(TListMenuTest, F5RefreshesOnceOnItsRelease) {
    FocusList();
    PressKey(VK_F5);
    // The wait accepts any number of clicks; the exact count is taken after the pending messages,
    // where a second refresh on the same key would show.
    ASSERT_TRUE(PumpUntil([&] { return Menu().Clicks(L"Refresh") > 0; }));
    PumpPending();
    EXPECT_EQ(Menu().Clicks(L"Refresh"), 1);
}

} // namespace
