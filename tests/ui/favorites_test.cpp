#include <windows.h>

#include "controls/group_box_ex.h"
#include "main_window_fixture.h"
#include "shell/folder_tree.h"
#include "support/scratch_folder.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/list_box.h"
#include "toolkit/list_view.h"
#include "toolkit/panel.h"
#include "toolkit/window_driver.h"
#include "ui/main/favorites.h"
#include "ui/main/folder_navigation.h"
#include "ui/main/main_window.h"
#include "ui/main/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool SamePath(std::wstring a, std::wstring b) {
    for (std::wstring* path : {&a, &b}) {
        if (path->size() > 3 && path->back() == L'\\') {
            path->pop_back();
        }
    }
    return lstrcmpiW(a.c_str(), b.c_str()) == 0;
}

class TFavoritesTest : public TMainWindowTest {
protected:
    void SetUp() override {
        FolderA = Scratch.MakeFolder(L"Alpha lamps");
        FolderB = Scratch.MakeFolder(L"Beta lamps");
        TMainWindowTest::SetUp();
    }

    // Each window keeps its settings in the scratch folder.
    void BeforeShow(TMainWindow& window) override { window.Settings().SetPath(Scratch.Path(L"ies.ini")); }

    // A new window after the last one's close, its settings read as at the next start of the program.
    void Reopen() {
        Window.reset();
        Window = ShowWindow();
        EXPECT_TRUE(Activated());
        // Settings are loaded before the first showing, when no option speaks up.
        State().FormReady = false;
        Window->Settings().Load();
    }

    TFavorites& Favorites() { return *Window->Parts().Favorites; }
    template <typename T>
    T& Named(const wchar_t* name) {
        T* control = Window->Find<T>(name);
        EXPECT_NE(control, nullptr);
        return *control;
    }
    void Open(const std::wstring& path) { ASSERT_TRUE(Window->Navigation().NavigateToPath(path)); }
    std::wstring ListedPath() {
        const ITEMIDLIST* pidl = GetNodePidl(Window->State().ListedNode);
        return pidl != nullptr ? PidlToParsingName(pidl) : std::wstring();
    }
    int IndexOf(const std::wstring& path) { return Favorites().FindFavorite(PidlFromPath(path).Get()); }

    std::wstring FolderA;
    std::wstring FolderB;
};

TEST_F(TFavoritesTest, AddingTakesTheListedFolderOnceAndRemovingSelectsTheNextItem) {
    auto& add = Named<TButton>(L"ButtonAdd");
    auto& remove = Named<TButton>(L"ButtonRemove");
    auto& box = Named<TListBox>(L"ListBoxFavorites");
    Open(FolderB);
    Favorites().AddToFavorites1Click();
    Favorites().AddToFavorites1Click();
    EXPECT_EQ(Favorites().Count(), 1) << "a folder is a favourite once";
    EXPECT_FALSE(add.Enabled());
    Open(FolderA);
    Favorites().AddToFavorites1Click();
    ASSERT_EQ(Favorites().Count(), 2);
    // Sorted by name; the records keep the order in which they were added.
    EXPECT_EQ(box.ItemText(0), L"Alpha lamps");
    EXPECT_EQ(IndexOf(FolderA), 0);
    EXPECT_EQ(IndexOf(FolderB), 1);
    EXPECT_TRUE(Favorites().IsFavorite(PidlFromPath(FolderA).Get()));
    ASSERT_EQ(Window->State().Favorites.size(), 2u);
    EXPECT_TRUE(SamePath(Window->State().Favorites[0].Path, FolderB));

    // Removing the last item selects the new last one; removing the only one disables "Remove".
    box.SetItemIndex(1);
    box.Click();
    EXPECT_TRUE(remove.Enabled());
    remove.Click();
    EXPECT_EQ(Favorites().Count(), 1);
    EXPECT_EQ(box.ItemIndex(), 0);
    EXPECT_EQ(IndexOf(FolderB), -1);
    EXPECT_FALSE(add.Enabled()) << "the listed folder is still a favourite";
    remove.Click();
    EXPECT_EQ(Favorites().Count(), 0);
    EXPECT_FALSE(remove.Enabled());
    EXPECT_TRUE(add.Enabled());
    EXPECT_TRUE(Window->State().Favorites.empty());
}

TEST_F(TFavoritesTest, OpeningListsTheFolderAndAGoneFolderIsNotOpened) {
    const std::wstring gone = Scratch.Path(L"Gone lamps");
    Favorites().AddFavoriteByPath(FolderA, 0);
    const int missing = Favorites().AddFavoriteByPath(gone, 0);
    EXPECT_EQ(Favorites().FavoritePidl(missing), nullptr);
    EXPECT_EQ(Favorites().FavoriteFullName(missing), L"* " + gone);
    Open(FolderB);

    Favorites().OpenFavorite(missing);
    EXPECT_TRUE(SamePath(ListedPath(), FolderB));
    Favorites().OpenFavorite(IndexOf(FolderA));
    EXPECT_TRUE(SamePath(ListedPath(), FolderA));
    Favorites().OpenFavorite(99);
    EXPECT_TRUE(SamePath(ListedPath(), FolderA));
}

TEST_F(TFavoritesTest, AFavoriteKeepsItsViewAndCaptionFromLeavingToOpening) {
    auto& caption = Named<TComboBox>(L"ComboBoxCaption");
    Named<TCheckBox>(L"CheckBoxKeep").SetChecked(false);
    Favorites().AddFavoriteByPath(FolderA, 0);
    Favorites().AddFavoriteByPath(FolderB, 0);
    Open(FolderA);
    caption.SetItemIndex(3);
    Window->State().ViewMode = 2;

    Favorites().OpenFavorite(IndexOf(FolderB));
    EXPECT_EQ(Favorites().FavoriteState(IndexOf(FolderA)), 0x23) << "stored as the folder was left";
    EXPECT_EQ(caption.ItemIndex(), 0) << "B keeps the plain caption";
    EXPECT_EQ(Window->State().Favorites[0].State, 0x23) << "the record follows";

    Favorites().OpenFavorite(IndexOf(FolderA));
    EXPECT_EQ(caption.ItemIndex(), 3);

    // A state out of range restores nothing.
    caption.SetItemIndex(1);
    for (const std::uint8_t state : {std::uint8_t{0x3F}, std::uint8_t{0x0F}, std::uint8_t{0x42}}) {
        Window->State().Favorites = {{state, FolderB}};
        Favorites().LoadFromState();
        Favorites().ApplyFavoriteStateAt(0);
        EXPECT_EQ(caption.ItemIndex(), 1) << int{state};
    }

    // Without "Keep Folder State" nothing is stored and nothing restored.
    Named<TCheckBox>(L"CheckBoxFavs").SetChecked(false);
    EXPECT_FALSE(Named<TCheckBox>(L"CheckBoxFavViews").Enabled());
    Window->State().Favorites = {{0x01, FolderB}};
    Favorites().LoadFromState();
    Favorites().StoreFavoriteStateAt(0);
    EXPECT_EQ(Favorites().FavoriteState(0), 0x01);
    caption.SetItemIndex(0);
    Favorites().ApplyFavoriteStateAt(0);
    EXPECT_EQ(caption.ItemIndex(), 0);
}

TEST_F(TFavoritesTest, ARefreshKeepsTheViewOfAFavouriteShownNow) {
    auto& caption = Named<TComboBox>(L"ComboBoxCaption");
    Named<TCheckBox>(L"CheckBoxKeep").SetChecked(false);
    Favorites().AddFavoriteByPath(FolderA, 0);
    Open(FolderA);
    caption.SetItemIndex(3);

    Window->Navigation().ButtonRefreshClick();
    EXPECT_TRUE(SamePath(ListedPath(), FolderA));
    EXPECT_EQ(caption.ItemIndex(), 3) << "stored before the tree was built again";
    EXPECT_EQ(Favorites().FavoriteState(IndexOf(FolderA)), 0x03);
}

TEST_F(TFavoritesTest, FavoritesSurviveASaveAndALoadAlsoWhenTheirFolderIsGone) {
    const std::wstring gone = Scratch.Path(L"Gone lamps");
    Open(FolderA);
    Favorites().AddToFavorites1Click();
    Favorites().AddFavoriteByPath(gone, 0x12);
    Named<TComboBox>(L"ComboBoxCaption").SetItemIndex(2);
    Window->Settings().Save();

    Reopen();
    ASSERT_EQ(Favorites().Count(), 2);
    const int a = IndexOf(FolderA);
    ASSERT_GE(a, 0);
    EXPECT_EQ(Favorites().FavoriteState(a) & 0x0F, 2) << "the listed folder's look is stored before the save";
    const int missing = 1 - a;
    EXPECT_EQ(Favorites().FavoritePidl(missing), nullptr);
    EXPECT_EQ(Favorites().FavoriteState(missing), 0x12);
    EXPECT_EQ(Favorites().FavoriteFullName(missing), L"* " + gone);

    // Written back at the next close although its folder is still gone.
    Window->Settings().Save();
    Reopen();
    ASSERT_EQ(Window->State().Favorites.size(), 2u);
    EXPECT_TRUE(SamePath(Window->State().Favorites[0].Path, FolderA));
    EXPECT_EQ(Window->State().Favorites[1].Path, gone);
}

TEST_F(TFavoritesTest, HoveringARowNamesItsFolderInTheCaptionUntilThePointerLeavesTheRows) {
    const std::wstring gone = Scratch.Path(L"Gone lamps");
    Favorites().AddFavoriteByPath(FolderA, 0);
    const int missing = Favorites().AddFavoriteByPath(gone, 0);
    auto& box = Named<TListBox>(L"ListBoxFavorites");
    // The "Favorites" box open and scrolled into the panel's view.
    auto& group = Named<TGroupBoxEx>(L"GroupBoxExFavorites");
    group.SetCollapsed(false);
    Window->ArrangeOptionsPanel();
    TPanel& helper = Window->PanelMainHelper();
    helper.SetTop(std::max(-group.Top(), Window->PanelMain().Height() - helper.Height()));
    const RECT row = box.ItemRect(missing);
    const POINT onRow = box.ClientToScreen({(row.left + row.right) / 2, (row.top + row.bottom) / 2});
    ASSERT_TRUE(PumpUntil([&] { return WindowFromPoint(onRow) == box.Handle(); })) << "the list box is in view";
    const std::wstring normal = Window->Caption();

    MoveMouse(onRow);
    ASSERT_TRUE(PumpUntil([&] { return box.Tag == missing; }));
    EXPECT_EQ(Window->Caption(), L"Candorix 3.6   * " + gone);
    // The pointer resting on the row keeps the name through the timer's ticks.
    EXPECT_TRUE(Favorites().HoverTimer().Enabled());
    Favorites().TimerFavTimer();
    EXPECT_TRUE(Favorites().HoverTimer().Enabled());
    EXPECT_EQ(box.Tag, missing);

    MoveMouse(CentreOf(Window->FolderListView()));
    ASSERT_TRUE(PumpUntil([&] { return !Favorites().HoverTimer().Enabled(); }));
    EXPECT_EQ(box.Tag, -1);
    EXPECT_EQ(Window->Caption(), normal);
}

TEST_F(TFavoritesTest, OnlyANameWiderThanTheListGetsAHintOverItsRow) {
    const std::wstring longName(60, L'w');
    Favorites().AddFavoriteByPath(Scratch.MakeFolder(longName), 0);
    Favorites().AddFavoriteByPath(FolderA, 0);
    auto& box = Named<TListBox>(L"ListBoxFavorites");
    const auto ask = [&](int index, std::wstring& text, THintInfo& info) {
        const RECT row = box.ItemRect(index);
        info.Control = &box;
        info.CursorPos = {row.left + 2, row.top + 2};
        bool canShow = false;
        ASSERT_TRUE(Application().OnShowHint) << "the favourites' hint handler is the application's";
        Application().OnShowHint(text, canShow, info);
    };
    std::wstring text = L"as it was";
    THintInfo info;
    ask(0, text, info);
    EXPECT_EQ(text, L"as it was") << "a short name";
    EXPECT_EQ(info.ReshowTimeout, 0);

    ask(1, text, info);
    EXPECT_EQ(text, longName);
    const POINT over = box.ClientToScreen({-1, (1 - box.TopIndex()) * box.ItemHeight() - 3});
    EXPECT_EQ(info.HintPos.x, over.x);
    EXPECT_EQ(info.HintPos.y, over.y);
    EXPECT_EQ(info.ReshowTimeout, 500);
    EXPECT_EQ(info.HideTimeout, 2500);

    // Each favourite whose folder exists has its small shell icon.
    EXPECT_NE(Favorites().FavoriteIcon(0), nullptr);
    const int gone = Favorites().AddFavoriteByPath(Scratch.Path(L"Gone lamps"), 0);
    EXPECT_EQ(Favorites().FavoriteIcon(gone), nullptr);
}

} // namespace
