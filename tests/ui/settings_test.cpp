/*
 * Drives real main windows against an ini file in a scratch folder and checks what their settings
 * load, save and report. A test writes the file or leaves it out, makes a window through the
 * fixture, calls Load or Save, and then reads back controls, window state or the raw file. The
 * fixture owns the windows and gathers application exceptions and read errors, so the tests
 * compare counts and values. Two later tests build the window from its options instead, so that
 * the load runs inside the creation.
 */
#include "controls/group_box_ex.h"
#include "controls/slider.h"
#include "core/paths.h"
#include "support/narrow_text.h"
#include "support/scratch_folder.h"
#include "toolkit/application.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/edit.h"
#include "toolkit/list_view.h"
#include "toolkit/panel.h"
#include "toolkit/radio_button.h"
#include "toolkit/speed_button.h"
#include "toolkit/track_bar.h"
#include "toolkit/window_driver.h"
#include "ui/main/context_menu.h"
#include "ui/main/diagram_view.h"
#include "ui/main/main_window.h"
#include "ui/main/settings.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
#include <stdexcept>

namespace {

// Windows made by a test stay alive until TearDown, even when the reference to them leaves its
// scope, so two windows of one test can exist side by side.
class TSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        // Exceptions that reach the application are kept as text here, so an error inside a
        // message handler fails the test in TearDown. The lambda holds this, so TearDown has to
        // take it out again.
        Application().OnException = [this](std::exception_ptr error) {
            Errors.push_back(TApplication::ExceptionText(error));
        };
    }

    void TearDown() override {
        // The windows go while the handler is still in place, so an exception during their
        // destruction is recorded too. The handler is then removed before the fixture that it
        // points to dies.
        Windows.clear();
        Application().OnException = nullptr;
        PumpPending();
        // The streamed message is evaluated only when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(Errors.empty()) << Narrow(Errors.front());
    }

    // A fresh main window whose settings live in the scratch folder; its read errors are counted, not shown.
    TMainWindow& MakeWindow() {
        // The vector holds pointers, so the returned reference stays good when a later window
        // makes the vector grow. Nothing is loaded yet: a test can still change the window or the
        // path first.
        Windows.push_back(CreateForm<TMainWindow>());
        TMainWindow& window = *Windows.back();
        window.Settings().SetPath(IniPath());
        window.Settings().OnReadError = [this] { ++ReadErrors; };
        return window;
    }

    // The load is called on a window that is already created, so the ini file has to be written
    // before this call.
    TMainWindow& LoadedWindow() {
        TMainWindow& window = MakeWindow();
        window.Settings().Load();
        return window;
    }

    // The assertion leaves this helper only, not the calling test, which then goes on with its own
    // checks. The last pump handles what the activation left in the queue.
    static void ShowAndWait(TMainWindow& window) {
        window.Show();
        ASSERT_TRUE(PumpUntil([&] { return window.Active(); })) << "the window did not become active";
        PumpPending();
    }

    std::wstring IniPath() const { return Scratch.Path(L"ies.ini"); }
    void WriteIni(std::string_view text) const { Scratch.Write(L"ies.ini", text); }

    // Finds a control by its name and type. An ASSERT can't stand in a function that returns a
    // value, so an unknown name is reported with EXPECT.
    template <typename T>
    static T& Named(const TMainWindow& window, const wchar_t* name) {
        T* control = window.Find<T>(name);
        EXPECT_NE(control, nullptr) << Narrow(name);
        return *control;
    }

    // Declared before the windows, so the folder is destroyed after them.
    TScratchFolder Scratch;
    std::vector<TFormPtr<TMainWindow>> Windows;
    std::vector<std::wstring> Errors;
    // Counts calls of OnReadError, not bad values, summed over the windows of a test.
    int ReadErrors = 0;
};

struct TBoxFold {
    const wchar_t* Name;
    bool Collapsed;
};
// The folds of a window without a saved state: four boxes open, six folded. The tests with a file
// rely on the same defaults, for example that GroupBoxExTree starts folded.
constexpr TBoxFold FirstRunFolds[] = {
    {L"GroupBoxExOptions", false},  {L"GroupBoxExFilter", false},     {L"GroupBoxExView", false},
    {L"GroupBoxExTree", true},      {L"GroupBoxExList", true},        {L"GroupBoxExEye", true},
    {L"GroupBoxExFavorites", true}, {L"GroupBoxExIntegration", true}, {L"GroupBoxExOther", true},
    {L"GroupBoxExAbout", false},
};

// No file is written here. Its absence is no read error: the load succeeds and gives the defaults.
TEST_F(TSettingsTest, FirstRunWithoutFileOpensCentredAtTheDesignSizeWithTheDefaultFolds) {
    TMainWindow& window = LoadedWindow();
    ShowAndWait(window);
    EXPECT_EQ(ReadErrors, 0);
    EXPECT_EQ(window.Width(), 1000);
    EXPECT_EQ(window.Height(), 768);
    // On a screen of 1920 by 1080 this is (1920 - 1000) / 2 = 460, and the top is (1080 - 768) / 2
    // = 156.
    EXPECT_EQ(window.Left(), (GetSystemMetrics(SM_CXSCREEN) - 1000) / 2);
    EXPECT_EQ(window.Top(), (GetSystemMetrics(SM_CYSCREEN) - 768) / 2);
    EXPECT_FALSE(IsZoomed(window.Handle()));
    for (const TBoxFold& fold : FirstRunFolds) {
        EXPECT_EQ(Named<TGroupBoxEx>(window, fold.Name).Collapsed(), fold.Collapsed) << Narrow(fold.Name);
    }
    const TMainState& state = window.State();
    EXPECT_EQ(state.ThumbSize, 100);
    EXPECT_EQ(state.DpiSetting, -1);
    EXPECT_EQ(state.InfoLines, 7);
    EXPECT_TRUE(state.StartPath.empty());
    EXPECT_TRUE(state.Favorites.empty());
    EXPECT_TRUE(Named<TSpeedButton>(window, L"SpeedButtonOrtho").Down());
    EXPECT_FALSE(Named<TSpeedButton>(window, L"SpeedButtonFit").Down());
    EXPECT_EQ(Named<TComboBox>(window, L"ComboBoxUp").ItemIndex(), 2);
    EXPECT_EQ(Named<TEdit>(window, L"EditFilter").Text(), L"");
    EXPECT_EQ(Named<TEdit>(window, L"EditHoverTime").Text(), L"-1");
    EXPECT_TRUE(FileBytes(IniPath()).empty()) << "a load writes nothing";
}

// One window saves and a second one loads the same file. The values set are mostly unlike the
// first-run ones, so that a value lost on the way shows up as its default: ComboBoxUp gets 0
// instead of 2, TrackBarR 40 instead of 32, and the tree's box is opened instead of folded.
TEST_F(TSettingsTest, SavedSettingsComeBackInAFreshWindow) {
    // A path longer than a profile read's buffer once it is hex text, and one beyond the code page.
    std::wstring longPath = L"D:\\";
    // Starts at 3 characters and adds 9 a turn: after 77 turns it has 696, so one more brings it
    // to 705.
    while (longPath.size() < 700) {
        longPath += L"Leuchten\\";
    }
    // The first path lacks its backslash, to show that a drive is completed when it is saved. The
    // state 0xA5 uses both hex digits, so losing either would be seen.
    const std::vector<TFavoriteRec> favorites{
        {0x01, L"C:"}, {0xA5, longPath}, {0x00, L"E:\\\u041b\u0430\u043c\u043f\u044b"}};
    {
        TMainWindow& before = MakeWindow();
        before.SetBounds(50, 60, 900, 700);
        Named<TCheckBox>(before, L"CheckBoxSort").SetState(TCheckState::Grayed);
        Named<TCheckBox>(before, L"CheckBoxAA").SetState(TCheckState::Unchecked);
        // Grayed by its right button only, yet kept as any grayed box.
        Named<TCheckBox>(before, L"CheckBoxSmooth").SetState(TCheckState::Grayed);
        Named<TCheckBox>(before, L"CheckBoxMatchCase").SetState(TCheckState::Checked);
        // Checked here so that finding it unchecked after the load means something.
        Named<TCheckBox>(before, L"CheckBoxFWHM").SetState(TCheckState::Checked);
        Named<TRadioButton>(before, L"RadioButtonThumbnails").SetChecked(true);
        Named<TRadioButton>(before, L"RadioButton9X").SetChecked(true);
        Named<TComboBox>(before, L"ComboBoxCaption").SetItemIndex(3);
        Named<TComboBox>(before, L"ComboBoxUp").SetItemIndex(0);
        Named<TTrackBar>(before, L"TrackBarR").SetPosition(40);
        Named<TTrackBar>(before, L"TrackBarAlpha").SetPosition(200);
        Named<TEdit>(before, L"EditFilter").SetText(L"downlight");
        Named<TEdit>(before, L"EditHoverTime").SetText(L"400");
        Named<TGroupBoxEx>(before, L"GroupBoxExTree").SetCollapsed(false);
        Named<TGroupBoxEx>(before, L"GroupBoxExView").SetCollapsed(true);
        Named<TSpeedButton>(before, L"SpeedButtonFit").SetDown(true);
        Named<TSpeedButton>(before, L"SpeedButtonOrtho").SetDown(false);
        before.PanelImage().SetHeight(300);
        before.PanelLeftAll().SetWidth(520);
        // The number of info lines is not set directly. Only the panel gets the height that
        // belongs to 3 lines, and the loaded window must still report 3 in InfoLines.
        before.PanelInfo().SetHeight(before.InfoPanelHeight(3, true));
        before.State().Favorites = favorites;
        // These values belong to no control of the main window; they live in the settings object
        // and go through the same Save and Load.
        TDialogSettings& dialog = before.Settings().Dialog;
        dialog.BackgroundIndex = 4;
        dialog.DlgWidth = 640;
        dialog.LiveSplitter = false;
        dialog.RenderFolder = L"C:\\Renders";
        dialog.PictureFilterIndex = 3;
        before.Settings().Save();
        EXPECT_FALSE(before.State().SettingsWriteFailed);
        EXPECT_EQ(before.State().Favorites.size(), favorites.size()) << "saving keeps the favourites";
    }
    // Looks at the raw text, since the loaded path alone would not tell whether the backslash was
    // added on saving or on loading. An entry is the state as two hex digits, followed by the path
    // as hex.
    const std::string file = FileBytes(IniPath());
    EXPECT_NE(file.find("folder0=01" + WideToHex(L"C:\\") + "\r\n"), std::string::npos) << "a drive is its root";

    TMainWindow& after = LoadedWindow();
    EXPECT_EQ(ReadErrors, 0);
    EXPECT_EQ(after.Left(), 50);
    EXPECT_EQ(after.Top(), 60);
    EXPECT_EQ(after.Width(), 900);
    EXPECT_EQ(after.Height(), 700);
    EXPECT_EQ(Named<TCheckBox>(after, L"CheckBoxSort").State(), TCheckState::Grayed);
    EXPECT_EQ(Named<TCheckBox>(after, L"CheckBoxAA").State(), TCheckState::Unchecked);
    EXPECT_EQ(Named<TCheckBox>(after, L"CheckBoxSmooth").State(), TCheckState::Grayed);
    EXPECT_EQ(Named<TCheckBox>(after, L"CheckBoxMatchCase").State(), TCheckState::Checked);
    EXPECT_EQ(Named<TCheckBox>(after, L"CheckBoxFWHM").State(), TCheckState::Unchecked) << "FWHM is never written";
    EXPECT_TRUE(Named<TRadioButton>(after, L"RadioButtonThumbnails").Checked());
    // RadioButtonList is the choice taken when the file names no usable button, so it must have
    // given up its check to the loaded one.
    EXPECT_FALSE(Named<TRadioButton>(after, L"RadioButtonList").Checked());
    EXPECT_TRUE(Named<TRadioButton>(after, L"RadioButton9X").Checked());
    EXPECT_FALSE(Named<TRadioButton>(after, L"RadioButtonCustom").Checked());
    EXPECT_EQ(Named<TComboBox>(after, L"ComboBoxCaption").ItemIndex(), 3);
    EXPECT_EQ(Named<TComboBox>(after, L"ComboBoxUp").ItemIndex(), 0);
    EXPECT_EQ(Named<TTrackBar>(after, L"TrackBarR").Position(), 40);
    EXPECT_EQ(Named<TTrackBar>(after, L"TrackBarAlpha").Position(), 200);
    EXPECT_EQ(Named<TEdit>(after, L"EditFilter").Text(), L"downlight");
    EXPECT_EQ(Named<TEdit>(after, L"EditHoverTime").Text(), L"400");
    EXPECT_FALSE(Named<TGroupBoxEx>(after, L"GroupBoxExTree").Collapsed());
    EXPECT_TRUE(Named<TGroupBoxEx>(after, L"GroupBoxExView").Collapsed());
    EXPECT_TRUE(Named<TSpeedButton>(after, L"SpeedButtonFit").Down());
    EXPECT_FALSE(Named<TSpeedButton>(after, L"SpeedButtonOrtho").Down());
    EXPECT_EQ(after.PanelImage().Height(), 300);
    EXPECT_EQ(after.PanelLeftAll().Width(), 520);
    EXPECT_EQ(after.State().InfoLines, 3);

    const std::vector<TFavoriteRec>& loaded = after.State().Favorites;
    // Stops here on a wrong count, because the lines below index into the list.
    ASSERT_EQ(loaded.size(), favorites.size());
    EXPECT_EQ(loaded[0].State, 0x01);
    EXPECT_EQ(loaded[0].Path, L"C:\\");
    EXPECT_EQ(loaded[1].State, 0xA5);
    EXPECT_EQ(loaded[1].Path, longPath);
    EXPECT_EQ(loaded[2].Path, favorites[2].Path);

    const TDialogSettings& dialog = after.Settings().Dialog;
    EXPECT_EQ(dialog.BackgroundIndex, 4);
    EXPECT_EQ(dialog.DlgWidth, 640);
    EXPECT_FALSE(dialog.LiveSplitter);
    EXPECT_EQ(dialog.RenderFolder, L"C:\\Renders");
    EXPECT_EQ(dialog.PictureFilterIndex, 3);

    // A window that reads the file as it is made checks its menu's items as the boxes stand.
    Windows.push_back(CreateForm<TMainWindow>(TMainWindowOptions{.SettingsPath = IniPath()}));
    const TListMenu& menu = *Windows.back()->Parts().Menu;
    EXPECT_TRUE(menu.Item(L"Luminaire1")->Checked);
    EXPECT_FALSE(menu.Item(L"Filename1")->Checked);
    EXPECT_FALSE(menu.Item(L"Sort1")->Checked) << "a grayed box is not checked";
    EXPECT_TRUE(menu.Item(L"Thumbnails1")->Checked);
}

// A bad value costs only itself. The file mixes text in place of numbers, numbers out of range, an
// unknown radio button and a bad state byte with good values, and none of them may stop the keys
// after it.
TEST_F(TSettingsTest, BadValuesTakeTheirDefaultsTheRestLoadsAndTheFailureIsToldOnce) {
    // In the Viewer section, Width=wide falls back to 1000 while Height=700 beside it is kept. In
    // the Eye section, TrackBarAlpha=10 is kept while TrackBarR=500 is not.
    WriteIni("[Viewer]\r\nWidth=wide\r\nHeight=700\r\nLeft=-30000\r\nTop=-30000\r\nInfo=12\r\n"
             "Path=" +
             WideToHex(L"Desktop/Lights/") +
             "\r\n"
             "[GroupBoxExView]\r\nCheckBoxSort=x\r\nCheckBoxAA=0\r\nRB=RadioButtonNowhere\r\n"
             "[GroupBoxExList]\r\nComboBoxUp=9\r\nCheckBoxUp=0\r\n"
             "[GroupBoxExTree]\r\nCollapsed=7\r\n"
             "[GroupBoxExEye]\r\nTrackBarAlpha=10\r\nTrackBarR=500\r\n"
             "[Favorites]\r\nfolder0=ZZ" +
             WideToHex(L"C:\\Lamps") + "\r\nfolder1=02" + WideToHex(L"D:\\") + "\r\n");
    TMainWindow& window = LoadedWindow();
    // Many values above are bad, yet one load reports once.
    EXPECT_EQ(ReadErrors, 1);
    EXPECT_EQ(window.Width(), 1000);
    EXPECT_EQ(window.Height(), 700);
    // Kept off every screen, it comes back centred on the primary one.
    EXPECT_EQ(window.Left(), (GetSystemMetrics(SM_CXSCREEN) - 1000) / 2);
    // Centred with the height that was read, not the default: on a screen 1080 high, (1080 - 700)
    // / 2 = 190.
    EXPECT_EQ(window.Top(), (GetSystemMetrics(SM_CYSCREEN) - 700) / 2);
    EXPECT_EQ(window.State().InfoLines, 7);
    EXPECT_EQ(window.State().StartPath, L"Desktop/Lights/");
    EXPECT_EQ(Named<TCheckBox>(window, L"CheckBoxSort").State(), TCheckState::Checked);
    EXPECT_EQ(Named<TCheckBox>(window, L"CheckBoxAA").State(), TCheckState::Unchecked);
    EXPECT_TRUE(Named<TRadioButton>(window, L"RadioButtonList").Checked());
    // The index 9 gives the first-run choice 2, not the nearest valid entry.
    EXPECT_EQ(Named<TComboBox>(window, L"ComboBoxUp").ItemIndex(), 2);
    EXPECT_EQ(Named<TCheckBox>(window, L"CheckBoxUp").State(), TCheckState::Unchecked);
    // 7 is no valid flag, so the box keeps its default fold instead of taking any number but zero
    // as true.
    EXPECT_TRUE(Named<TGroupBoxEx>(window, L"GroupBoxExTree").Collapsed());
    EXPECT_EQ(Named<TTrackBar>(window, L"TrackBarAlpha").Position(), 10);
    // 500 is replaced by the default 32; it is not cut down to the slider's maximum.
    EXPECT_EQ(Named<TTrackBar>(window, L"TrackBarR").Position(), 32);
    // A favourite with a bad state byte keeps its path; the next one still loads.
    const std::vector<TFavoriteRec>& favorites = window.State().Favorites;
    ASSERT_EQ(favorites.size(), 2u);
    EXPECT_EQ(favorites[0].State, 0);
    EXPECT_EQ(favorites[0].Path, L"C:\\Lamps");
    EXPECT_EQ(favorites[1].State, 2);
}

// The 3 set before the load makes the reset visible. The second check also pins that the slider's
// minimum is not 0, or the reset would look like plane 0 already drawn.
TEST_F(TSettingsTest, LoadingPutsTheLastDrawnPlaneAtTheSlidersMinimum) {
    TMainWindow& window = MakeWindow();
    window.Diagram().LastDrawnPlane = 3;
    window.Settings().Load();
    EXPECT_EQ(window.Diagram().LastDrawnPlane, window.TrackBarDegree().Min());
    EXPECT_NE(window.Diagram().LastDrawnPlane, 0) << "a first move to plane 0 must draw";
}

// folder1 is left out, so the reading ends after folder0 and folder2 is never reached. Neither
// this gap nor State=1 counts as a read error.
TEST_F(TSettingsTest, FavouritesEndAtTheFirstMissingIndexAndAMinimisedStateIsIgnored) {
    WriteIni("[Viewer]\r\nState=1\r\n[Favorites]\r\nfolder0=00" + WideToHex(L"C:\\A") + "\r\nfolder2=00" +
             WideToHex(L"C:\\B") + "\r\n");
    TMainWindow& window = LoadedWindow();
    ShowAndWait(window);
    EXPECT_EQ(ReadErrors, 0);
    ASSERT_EQ(window.State().Favorites.size(), 1u);
    EXPECT_EQ(window.State().Favorites[0].Path, L"C:\\A");
    EXPECT_FALSE(IsIconic(window.Handle()));
    EXPECT_FALSE(IsZoomed(window.Handle()));
}

TEST_F(TSettingsTest, AMaximisedWindowComesBackMaximisedWithItsNormalPlace) {
    WriteIni("[Viewer]\r\nState=2\r\nLeft=40\r\nTop=30\r\nWidth=800\r\nHeight=600\r\n");
    TMainWindow& window = LoadedWindow();
    ShowAndWait(window);
    // The window can be active before it is maximised, and saving too early would write another
    // state.
    ASSERT_TRUE(PumpUntil([&] { return IsZoomed(window.Handle()) != FALSE; }));
    window.Settings().Save();
    const std::string file = FileBytes(IniPath());
    // Saved while maximised, the file must hold the place the window returns to, 800 by 600 at 40,
    // and not the size of the full screen.
    for (const char* line : {"State=2\r\n", "Left=40\r\n", "Width=800\r\n", "Height=600\r\n"}) {
        EXPECT_NE(file.find(line), std::string::npos) << line;
    }
}

// Runs Save against three targets that can't be written. Each time the failure must show in the
// flag alone: the favourites in memory stay, and a file that was there keeps its bytes.
TEST_F(TSettingsTest, ARefusedWriteSetsTheFailedFlagAndKeepsTheFavourites) {
    enum class TBlock { ReadOnly, Locked, NoFolder };
    struct TCase {
        const char* Name;
        TBlock Block;
        const wchar_t* Path;
    };
    constexpr TCase cases[] = {{"read-only file", TBlock::ReadOnly, L"readonly.ini"},
                               {"file held by another program", TBlock::Locked, L"locked.ini"},
                               {"missing folder", TBlock::NoFolder, L"gone\\ies.ini"}};
    constexpr std::string_view before = "[Viewer]\r\nWidth=900\r\n";
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::wstring path = Scratch.Path(c.Path);
        // Stays invalid except in the locked case, and so tells below whether there is a handle to
        // close.
        HANDLE lock = INVALID_HANDLE_VALUE;
        // The folder "gone" is not created, which is the point of that case, so no file is put
        // there.
        if (c.Block != TBlock::NoFolder) {
            Scratch.Write(c.Path, before);
        }
        if (c.Block == TBlock::ReadOnly) {
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
        }
        if (c.Block == TBlock::Locked) {
            // A share mode of 0 makes any other open of the file fail while this handle lives, for
            // reading as well as for writing.
            lock = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        }
        TMainWindow& window = MakeWindow();
        // Replaces the path that MakeWindow has just set. Without a Load, the one favourite below
        // is what must survive.
        window.Settings().SetPath(path);
        window.State().Favorites = {{0, L"C:\\Lamps"}};
        window.Settings().Save();
        EXPECT_TRUE(window.State().SettingsWriteFailed);
        EXPECT_EQ(window.State().Favorites.size(), 1u);
        // The lock has to go before FileBytes can open the file.
        if (lock != INVALID_HANDLE_VALUE) {
            CloseHandle(lock);
        }
        if (c.Block != TBlock::NoFolder) {
            // Windows refuses to delete a read-only file, so the attribute is cleared before the
            // scratch folder is removed.
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            EXPECT_EQ(FileBytes(path), before);
        }
    }
}

// State=0 in the file together with a hidden window shows that the state was taken before the
// hiding.
TEST_F(TSettingsTest, SavingHidesTheWindowOnceItsStateIsKeptAndWritesTheBoxesInTheirOrder) {
    TMainWindow& window = LoadedWindow();
    ShowAndWait(window);
    window.Settings().Save();
    EXPECT_FALSE(IsWindowVisible(window.Handle()));
    const std::string file = FileBytes(IniPath());
    EXPECT_NE(file.find("State=0\r\n"), std::string::npos);
    const std::size_t other = file.find("[GroupBoxExOther]");
    const std::size_t integration = file.find("[GroupBoxExIntegration]");
    // Both must be found before their order is compared: npos is the largest position and would
    // pass as "later".
    ASSERT_NE(other, std::string::npos);
    ASSERT_NE(integration, std::string::npos);
    // Other stands before Integration in the file, the reverse of their order in FirstRunFolds.
    EXPECT_LT(other, integration);
    EXPECT_LT(file.find("[GroupBoxExFavorites]"), other);
    EXPECT_LT(integration, file.find("[GroupBoxExAbout]"));
}

// Made with its settings file, as the program makes it; the hook runs between the construction and the creation.
TFormPtr<TMainWindow> CreatedWithSettings(const std::wstring& path, int& readErrors,
                                          const std::function<void(TMainWindow&)>& beforeCreation = {}) {
    // Construction and creation are kept apart because DoCreate runs the load, and the callback
    // and the hook must be in place by then. The callback refers to readErrors, so that counter
    // has to outlive the window.
    TMainWindowOptions options;
    options.SettingsPath = path;
    TFormPtr<TMainWindow> window(new TMainWindow(std::move(options)));
    window->Settings().OnReadError = [&readErrors] { ++readErrors; };
    // Calling an empty std::function would throw, so the default is skipped.
    if (beforeCreation) {
        beforeCreation(*window);
    }
    window->DoCreate();
    return window;
}

// The checks before ShowAndWait prove that the creation itself applies both options; the last one
// proves that showing the window does not bring the panel back.
TEST_F(TSettingsTest, TheCreationHidesThePanelThatIsNotAlwaysShownAndAppliesTheHoverTime) {
    WriteIni("[GroupBoxExOptions]\r\nCheckBoxAlways=0\r\n[GroupBoxExList]\r\nCheckBoxLHotTrack=1\r\n"
             "EditHoverTime=700\r\n");
    Windows.push_back(CreatedWithSettings(IniPath(), ReadErrors));
    TMainWindow& window = *Windows.back();
    EXPECT_EQ(ReadErrors, 0);
    EXPECT_FALSE(window.PanelMain().Visible());
    EXPECT_EQ(ListView_GetHoverTime(window.FolderListView().Handle()), 700u);
    EXPECT_EQ(Named<TEdit>(window, L"EditHoverTime").Text(), L"700");
    ShowAndWait(window);
    EXPECT_FALSE(window.PanelMain().Visible());
}

// The load unchecks CheckBoxAA, which runs its OnClick, and that throws. The exception must end as
// one read error instead of leaving DoCreate, and the width read earlier stays 900.
TEST_F(TSettingsTest, AFailureInsideTheLoadIsToldAndTheCreationGoesOnWithWhatWasRead) {
    WriteIni("[Viewer]\r\nWidth=900\r\n[GroupBoxExView]\r\nCheckBoxAA=0\r\n");
    TFormPtr<TMainWindow> made;
    EXPECT_NO_THROW(made = CreatedWithSettings(IniPath(), ReadErrors, [](TMainWindow& window) {
                        Named<TCheckBox>(window, L"CheckBoxAA").OnClick = [](TControl&) {
                            throw std::runtime_error("the option failed");
                        };
                    }));
    ASSERT_TRUE(made);
    Windows.push_back(std::move(made));
    TMainWindow& window = *Windows.back();
    EXPECT_EQ(ReadErrors, 1);
    EXPECT_EQ(window.Width(), 900);
    // The steps after the load still ran.
    EXPECT_TRUE(Named<TCheckBox>(window, L"CheckBoxLink").Checked());
}

// Only the part inside the border is scaled. At 144 dpi, 1516 with a border of 16 gives (1516 -
// 16) * 96 / 144 + 16 = 1016. At 96 dpi, and with the setting -1, the size stays as it is.
TEST_F(TSettingsTest, SizesAreSavedAtTheDesignDpiOutsideTheirBorder) {
    TMainWindow& window = MakeWindow();
    window.State().DpiSetting = -1;
    EXPECT_EQ(window.Settings().ToDesignDpi(1516, 16), 1516);
    window.State().DpiSetting = 144;
    EXPECT_EQ(window.Settings().ToDesignDpi(1516, 16), 1016);
    window.State().DpiSetting = 96;
    EXPECT_EQ(window.Settings().ToDesignDpi(1516, 16), 1516);
}

} // namespace
