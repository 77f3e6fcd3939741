#include <windows.h>

#include "shell/com_fixture.h"
#include "shell/folder_tree.h"
#include "support/scratch_folder.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/list_box.h"
#include "toolkit/list_view.h"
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

class TFavoritesTest : public TComTest {
protected:
    void SetUp() override {
        TComTest::SetUp();
        Application().OnException = [this](std::exception_ptr error) {
            Errors.push_back(TApplication::ExceptionText(error));
        };
        FolderA = Scratch.MakeFolder(L"Alpha lamps");
        FolderB = Scratch.MakeFolder(L"Beta lamps");
        Window = MakeWindow();
    }

    void TearDown() override {
        Window.reset();
        Application().OnException = nullptr;
        PumpPending();
        TComTest::TearDown();
        EXPECT_TRUE(Errors.empty());
    }

    TFormPtr<TMainWindow> MakeWindow() {
        TFormPtr<TMainWindow> window = CreateForm<TMainWindow>();
        window->Settings().SetPath(Scratch.Path(L"ies.ini"));
        window->Show();
        EXPECT_TRUE(PumpUntil([&] { return window->Active(); }));
        return window;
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

    const TScratchFolder Scratch;
    std::wstring FolderA;
    std::wstring FolderB;
    TFormPtr<TMainWindow> Window;
    std::vector<std::wstring> Errors;
};

TEST_F(TFavoritesTest, AddingTakesTheListedFolderOnceAndRemovingSelectsTheNextItem) {
    auto& add = Named<TButton>(L"ButtonAdd");
    auto& remove = Named<TButton>(L"ButtonRemove");
    auto& box = Named<TListBox>(L"ListBoxFavorites");
    Open(FolderB);
    Favorites().AddToFavoritesClick();
    Favorites().AddToFavoritesClick();
    EXPECT_EQ(Favorites().Count(), 1) << "a folder is a favourite once";
    EXPECT_FALSE(add.Enabled());
    Open(FolderA);
    Favorites().AddToFavoritesClick();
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

TEST_F(TFavoritesTest, FavoritesSurviveASaveAndALoadAlsoWhenTheirFolderIsGone) {
    const std::wstring gone = Scratch.Path(L"Gone lamps");
    Open(FolderA);
    Favorites().AddToFavoritesClick();
    Favorites().AddFavoriteByPath(gone, 0x12);
    Named<TComboBox>(L"ComboBoxCaption").SetItemIndex(2);
    Window->Settings().Save();
    Window.reset();

    Window = MakeWindow();
    // Settings are loaded before the first showing, when no option speaks up.
    Window->State().FormReady = false;
    Window->Settings().Load();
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
    Window.reset();
    Window = MakeWindow();
    // Settings are loaded before the first showing, when no option speaks up.
    Window->State().FormReady = false;
    Window->Settings().Load();
    ASSERT_EQ(Window->State().Favorites.size(), 2u);
    EXPECT_TRUE(SamePath(Window->State().Favorites[0].Path, FolderA));
    EXPECT_EQ(Window->State().Favorites[1].Path, gone);
}

} // namespace
