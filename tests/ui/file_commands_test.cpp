/*
 * Runs the main window's file commands on real files in a scratch folder: delete, the paths
 * offered to a drag, conversion between IES and LDT, and saving as type C. The fixture writes the
 * files, lists them and replaces the conversion's report and error callbacks with ones that append
 * to Reports. A test then selects rows, calls a command and compares the folder, the list model
 * and the reports. Deleting waits in a shell dialog on the main thread, so a helper thread answers
 * it meanwhile.
 */
#include <windows.h>

#include "controls/slider.h"
#include "core/photometric_loader.h"
#include "main_window_fixture.h"
#include "support/scratch_folder.h"
#include "toolkit/application.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/label.h"
#include "toolkit/list_view.h"
#include "toolkit/window_driver.h"
#include "ui/main/conversions.h"
#include "ui/main/file_commands.h"
#include "ui/main/file_selection.h"
#include "ui/main/list_passes.h"
#include "ui/main/main_window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// A type C file of relative photometry (1000 lm) on one plane.
std::string RelativeIes(const std::string& maker) {
    // The numeric line gives one lamp of 1000 lm, multiplier 1, three vertical angles, one
    // horizontal angle and photometric type 1, which is type C. Its counts must agree with the
    // lines after it: angles 0, 45 and 90, the single plane 0, and candela 100, 80 and 10. The
    // maker changes only a keyword line, so two such files differ in bytes but not in photometry.
    return "IESNA:LM-63-2002\r\n[MANUFAC]" + maker +
           "\r\nTILT=NONE\r\n1 1000 1 3 1 1 2 0.1 0.1 0\r\n1 1 10\r\n0 45 90\r\n0\r\n100 80 10\r\n";
}

// Ignores case, as Windows paths do; a length of -1 makes each string end at its terminating null.
bool SameText(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// A file read back through the core readers, as the list reads it.
TiesData ReadBack(const std::wstring& path) {
    TiesData data = CreateIesData(std::filesystem::path(path).filename().wstring());
    const std::string text = FileBytes(path);
    LoadPhotometricText(data, std::filesystem::path(path).string(), text, false);
    return data;
}

// Answers the shell's confirmation of a delete from another thread, while the main thread waits in its dialog.
class TConfirmer {
public:
    // The thread polls, because the dialog does not exist yet when the helper is built and the
    // main thread cannot signal its opening.
    TConfirmer()
        : thread_([this] {
              while (!stop_) {
                  // The callback captures nothing, so that the lambda converts to the plain
                  // function pointer that EnumWindows takes.
                  EnumWindows(
                      [](HWND window, LPARAM) -> BOOL {
                          DWORD process = 0;
                          GetWindowThreadProcessId(window, &process);
                          wchar_t name[16] = {};
                          GetClassNameW(window, name, 16);
                          // Three conditions keep the answer away from other windows: the window
                          // belongs to this process, is visible and has the class of standard
                          // dialogs, #32770.
                          if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
                              std::wstring(name) == L"#32770") {
                              // Posting returns at once, where sending would wait for the dialog's
                              // thread. The message looks like a press of the Yes button, and it
                              // is repeated on each round until the dialog is gone.
                              PostMessageW(window, WM_COMMAND, IDYES, 0);
                          }
                          // TRUE continues the enumeration, so one round looks at each top-level
                          // window.
                          return TRUE;
                      },
                      0);
                  Sleep(20);
              }
          }) {}
    ~TConfirmer() {
        // The flag must be set before the join, because the thread leaves its loop only when it
        // sees it.
        stop_ = true;
        thread_.join();
    }

private:
    // Declared before the thread: members are initialised in this order, and the thread reads the
    // flag as soon as it starts.
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

class TFileCommandsTest : public TMainWindowTest {
protected:
    void AfterShow() override {
        // The folder must exist before the file inside it is written further down.
        Scratch.MakeFolder(L"sub");
        Scratch.Write(L"a.ies", RelativeIes("Maker A"));
        // This file has a valid first line but no TILT line, so the reader refuses it and a
        // conversion counts it as failed.
        Scratch.Write(L"bad.ies", "IESNA:LM-63-2002\r\n[MANUFAC]Nobody\r\nno tilt line\r\n");
        Scratch.Write(L"panel.ldt", FileBytes(SamplePath(L"panel.ldt")));
        Scratch.Write(L"flood.ies", FileBytes(SamplePath(L"flood_type_b.ies")));
        Scratch.Write(L"absolute.ies", FileBytes(SamplePath(L"downlight.ies")));
        // A file of the same name elsewhere, which no command on this list may touch.
        Scratch.Write(L"sub\\a.ies", RelativeIes("Other"));
        Fill();
        // Collecting the text as "caption|text" lets a test compare the whole report in one
        // string, and no message box stops the run.
        Conversions().ShowReport = [this](const std::wstring& caption, const std::wstring& text) {
            Reports.push_back(caption + L"|" + text);
        };
        // Errors go to the same vector as "code|text", so its size counts reports and errors
        // together. Each byte is widened by itself, which is right for ASCII text.
        Conversions().ShowError = [this](int code, DWORD, const std::string& text) {
            Reports.push_back(std::to_wstring(code) + L"|" + std::wstring(text.begin(), text.end()));
        };
    }

    void Fill() {
        State().List.Clear();
        State().List.AddFolder(L"sub", 0, PidlFromPath(Scratch.Path(L"sub")));
        ListScratchFiles();
    }

    TFileCommands& Commands() { return *Window->Parts().Commands; }
    TConversions& Conversions() { return *Window->Parts().Conversions; }

    std::vector<std::wstring> Names() {
        std::vector<std::wstring> names;
        for (int index = 0; index < State().List.Count(); ++index) {
            names.push_back(State().List.Item(index).WideName);
        }
        return names;
    }

    // The names must not be empty, as the first one takes the focus. Focus is set last, after the
    // old selection is cleared and the new rows are selected. ASSERT_GE leaves only this helper,
    // so a missing row records a failure while the calling test goes on.
    void Select(const std::vector<std::wstring>& names) {
        View().SelectAll(false);
        for (const std::wstring& name : names) {
            const int index = RowOf(name);
            ASSERT_GE(index, 0) << "no row for the name";
            View().SetSelected(index, true);
        }
        View().SetItemFocused(RowOf(names.front()));
    }

    void SetFixAbs(TCheckState state) { Window->Find<TCheckBox>(L"CheckBoxFixAbs")->SetState(state); }

    std::vector<std::wstring> Reports;
};

TEST(NotepadCommand, StartsNotepadByItsFullPathWithTheFileQuoted) {
    const auto command = NotepadCommand(L"C:\\my lights\\a b.ies");
    ASSERT_TRUE(command);
    wchar_t system[MAX_PATH] = {};
    // The system directory is asked for at run time, since its drive and spelling depend on the
    // installation.
    GetSystemDirectoryW(system, MAX_PATH);
    EXPECT_TRUE(SameText(command->Program, std::wstring(system) + L"\\notepad.exe")) << command->Program;
    // The quotes keep a path with spaces together as one argument.
    EXPECT_EQ(command->Parameters, L"\"C:\\my lights\\a b.ies\"");
    EXPECT_FALSE(NotepadCommand(L""));
}

TEST_F(TFileCommandsTest, DeleteSendsTheSelectedFileToTheRecycleBinAndClearsTheView) {
    View().SetItemIndex(RowOf(L"a.ies"));
    // The file has to be current before the delete, or the later checks for an emptied view would
    // prove nothing.
    ASSERT_TRUE(PumpUntil([&] { return !State().CurrentFilePath.empty(); }));
    ASSERT_TRUE(SameText(State().CurrentFilePath, Scratch.Path(L"a.ies")));
    // The tree has moved on meanwhile; the list's own folder counts.
    State().CurrentFolder = {};
    Select({L"a.ies", L"sub"});
    {
        // The helper lives only for this block: the closing brace stops and joins its thread
        // before anything is checked.
        const TConfirmer confirm;
        Commands().Delete1Click();
    }
    EXPECT_FALSE(Scratch.Has(L"a.ies"));
    EXPECT_TRUE(Scratch.Has(L"sub\\a.ies")) << "a file of the same name elsewhere stays";
    EXPECT_TRUE(Scratch.Has(L"sub")) << "a selected folder row is not deleted";
    EXPECT_EQ(FindRow(L"a.ies"), -1);
    EXPECT_GE(FindRow(L"sub"), 0);
    // The view holds only a row count of its own, which has to follow the model when a row goes.
    EXPECT_EQ(View().ItemCount(), State().List.Count());
    // The deleted file was the current one, so the path, the info text and the plane slider are
    // all reset.
    EXPECT_TRUE(State().CurrentFilePath.empty());
    EXPECT_EQ(Window->LabelInfo().Text(), L"");
    EXPECT_FALSE(Window->TrackBarDegree().Enabled());
    // The shell keeps deleted files in the freedesktop trash below this folder, which the test desktop sets.
    wchar_t xdg[MAX_PATH] = {};
    // The call returns 0 when the variable is not set, and the trash check is then left out.
    if (GetEnvironmentVariableW(L"XDG_DATA_HOME", xdg, MAX_PATH) > 0) {
        EXPECT_TRUE(
            std::filesystem::exists(std::filesystem::path(L"Z:" + std::wstring(xdg)) / "Trash" / "files" / "a.ies"))
            << "the file went to the recycle bin";
    }
}

TEST_F(TFileCommandsTest, DeleteUnderAFilterUpdatesBothLists) {
    TFilterInfo filter;
    // The text must not be empty, because an empty filter text leaves filtered mode; the match
    // below decides by itself and does not read it.
    filter.Filter.Text = "a";
    filter.OnPrepare = [](TVirtualItem&, std::uint8_t) { return false; };
    // A position of 0 means that the name begins with "a": a.ies and absolute.ies stay, while sub,
    // bad.ies and panel.ldt are hidden.
    filter.OnMatch = [](const TVirtualItem& row, const TFilter&) { return row.WideName.find(L'a') == 0; };
    bool done = false;
    filter.OnDone = [&] { done = true; };
    State().List.ApplyFilter(filter);
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    ASSERT_TRUE(State().List.IsFiltered());
    // The filter was applied to the model directly, so the view has to be told the new count
    // before rows are selected.
    View().SetItemCount(State().List.Count());
    const int allBefore = State().List.AllCount();
    Select({L"absolute.ies"});
    {
        const TConfirmer confirm;
        Commands().Delete1Click();
    }
    EXPECT_FALSE(Scratch.Has(L"absolute.ies"));
    EXPECT_EQ(FindRow(L"absolute.ies"), -1);
    EXPECT_GE(FindRow(L"a.ies"), 0);
    // Exactly one row leaves the full list, although the command worked on the filtered one.
    EXPECT_EQ(State().List.AllCount(), allBefore - 1);
    State().List.ResetFilter();
    EXPECT_EQ(FindRow(L"absolute.ies"), -1) << "the row is gone from the full list too";
    EXPECT_GE(FindRow(L"panel.ldt"), 0);
}

TEST_F(TFileCommandsTest, TheDragOffersTheListedRowsOwnPaths) {
    Select({L"sub", L"a.ies", L"panel.ldt"});
    // With the tree's folder cleared, the paths can only be right if they come from the list
    // itself.
    State().CurrentFolder = {};
    const std::vector<std::wstring> paths = Commands().SelectedFilePaths();
    ASSERT_EQ(paths.size(), 2u) << "folder rows are not dragged";
    EXPECT_TRUE(SameText(paths[0], Scratch.Path(L"a.ies")));
    EXPECT_TRUE(SameText(paths[1], Scratch.Path(L"panel.ldt")));
}

TEST_F(TFileCommandsTest, ConvertingAMixedSelectionWritesEachFileOnceAndCountsEachOnce) {
    SetFixAbs(TCheckState::Unchecked);
    Select({L"sub", L"a.ies", L"bad.ies", L"panel.ldt"});
    Conversions().miConvertToClick(TFileKind::Ldt);
    ASSERT_EQ(Reports.size(), 1u);
    // The total of 3 leaves out the folder row: a.ies is converted, bad.ies fails and panel.ldt is
    // skipped because it is LDT already.
    EXPECT_EQ(Reports[0], L"IES to LDT|1 of 3 file(s) processed (1 failed, 1 skipped).");
    EXPECT_TRUE(Scratch.Has(L"a_IES.ldt"));
    EXPECT_FALSE(Scratch.Has(L"bad_IES.ldt"));
    EXPECT_FALSE(Scratch.Has(L"sub\\a_IES.ldt"));
    const TiesData ldt = ReadBack(Scratch.Path(L"a_IES.ldt"));
    EXPECT_FALSE(ldt.Ies.Invalid);
    ASSERT_FALSE(ldt.Ies.Candela.empty());
    // LDT intensities are given per 1000 lm, so the value is scaled by the lumens: 100 cd at angle
    // 0 has to come back, with 0.5 allowed for rounding.
    EXPECT_NEAR(ldt.Ies.Candela[0][0] * ldt.Ies.Lumens / 1000.0, 100.0, 0.5);
    const int row = RowOf(L"a_IES.ldt");
    ASSERT_GE(row, 0) << "the output is listed at once";
    EXPECT_EQ(State().List.Item(row).ImageIndex, 3);
    EXPECT_EQ(View().ItemCount(), State().List.Count());

    Reports.clear();
    // The earlier selection still stands, and the new output row is not part of it. Now panel.ldt
    // is converted, while a.ies and bad.ies are skipped as IES already; bad.ies is not even
    // counted as failed.
    Conversions().miConvertToClick(TFileKind::Ies);
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0], L"LDT to IES|1 of 3 file(s) processed (2 skipped).");
    const TiesData ies = ReadBack(Scratch.Path(L"panel_LDT.ies"));
    EXPECT_FALSE(ies.Ies.Invalid);
    EXPECT_EQ(ies.Ies.HAngles, ReadBack(Scratch.Path(L"panel.ldt")).Ies.HAngles);

    // Converting again replaces the row instead of adding one.
    const int count = State().List.Count();
    Select({L"a.ies"});
    Reports.clear();
    Conversions().miConvertToClick(TFileKind::Ldt);
    EXPECT_EQ(State().List.Count(), count);
    ASSERT_EQ(Reports.size(), 1u);
    // With a single file the report names the source and the output instead of giving counts.
    EXPECT_EQ(Reports[0], L"IES to LDT|File \"a.ies\" successfully converted to \"a_IES.ldt\".") << Reports[0];
}

TEST_F(TFileCommandsTest, AbsolutePhotometryFollowsTheFixBox) {
    struct TCase {
        TCheckState Fix;
        bool Written;
        bool Warned;
    };
    // Unchecked refuses the file with a warning, Checked writes it silently, and Grayed writes it
    // and warns as well.
    const TCase cases[] = {
        {TCheckState::Unchecked, false, true},
        {TCheckState::Checked, true, false},
        {TCheckState::Grayed, true, true},
    };
    for (const TCase& test : cases) {
        // The output of the case before must go first, or its presence would say nothing about
        // this run. Removing a file that does not exist is no error here.
        std::filesystem::remove(std::filesystem::path(Scratch.Path(L"absolute_IES.ldt")));
        SetFixAbs(test.Fix);
        Select({L"absolute.ies"});
        Reports.clear();
        Conversions().miConvertToClick(TFileKind::Ldt);
        EXPECT_EQ(Scratch.Has(L"absolute_IES.ldt"), test.Written) << static_cast<int>(test.Fix);
        ASSERT_EQ(Reports.size(), 1u);
        const std::wstring warning = L"Warning: LDT file format doesn't support absolute photometry";
        const std::size_t first = Reports[0].find(warning);
        EXPECT_EQ(first != std::wstring::npos, test.Warned) << Reports[0];
        if (first != std::wstring::npos) {
            EXPECT_EQ(Reports[0].find(warning, first + 1), std::wstring::npos) << "warned once: " << Reports[0];
        }
    }
}

TEST_F(TFileCommandsTest, ASelectedRowThatTheRunReplacedIsCountedNowhere) {
    Select({L"a.ies"});
    Conversions().miConvertToClick(TFileKind::Ldt);
    ASSERT_GE(FindRow(L"a_IES.ldt"), 0);
    // The earlier output comes after its source, so that the run replaces it before it is reached.
    State().List.Sort([](const TVirtualItem& a, const TVirtualItem& b) {
        // Comparing two truth values puts the one output row after the others: false sorts before
        // true, and rows that are both false count as equal.
        return (a.WideName == L"a_IES.ldt") < (b.WideName == L"a_IES.ldt");
    });
    Select({L"a.ies", L"a_IES.ldt"});
    Reports.clear();
    Conversions().miConvertToClick(TFileKind::Ldt);
    ASSERT_EQ(Reports.size(), 1u);
    // Two files are selected but the counts add up to 1: converting a.ies replaced the row of
    // a_IES.ldt, so the second selected row no longer exists when its turn comes.
    EXPECT_EQ(Reports[0], L"IES to LDT|An unexpected error has occurred: 1 files processed, 0 failed, 0 skipped.");
}

TEST_F(TFileCommandsTest, UnderAFilterAConversionListsItsOutputInTheFullList) {
    TFilterInfo filter;
    filter.Filter.Text = "a";
    filter.OnPrepare = [](TVirtualItem&, std::uint8_t) { return false; };
    // The output's name does not pass this filter, so its row can be seen only after the reset.
    filter.OnMatch = [](const TVirtualItem& row, const TFilter&) { return row.WideName == L"a.ies"; };
    bool done = false;
    filter.OnDone = [&] { done = true; };
    State().List.ApplyFilter(filter);
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    View().SetItemCount(State().List.Count());
    Select({L"a.ies"});
    Conversions().miConvertToClick(TFileKind::Ldt);
    // The model's AddFile throws while a filter is on, so an empty error list shows that the
    // output was listed without running into that.
    EXPECT_TRUE(Errors.empty());
    EXPECT_TRUE(Scratch.Has(L"a_IES.ldt"));
    State().List.ResetFilter();
    EXPECT_GE(FindRow(L"a_IES.ldt"), 0);
    EXPECT_GE(FindRow(L"panel.ldt"), 0);
}

TEST_F(TFileCommandsTest, SaveAsTypeCWritesATypeCFile) {
    Select({L"flood.ies"});
    Conversions().miSaveAsTypeCClick();
    ASSERT_EQ(Reports.size(), 1u) << "one report";
    EXPECT_NE(Reports[0].find(L"flood_C.ies"), std::wstring::npos) << Reports[0];
    const TiesData source = ReadBack(Scratch.Path(L"flood.ies"));
    // In IES files type 2 is type B and type 1 is type C; this check makes sure that the sample
    // really needs the conversion.
    ASSERT_EQ(source.Ies.PhotType, 2);
    const TiesData converted = ReadBack(Scratch.Path(L"flood_C.ies"));
    EXPECT_FALSE(converted.Ies.Invalid);
    EXPECT_EQ(converted.Ies.PhotType, 1);
    EXPECT_GE(FindRow(L"flood_C.ies"), 0);

    Reports.clear();
    Select({L"bad.ies"});
    // Making the file current told the reader's refusal already; the command itself raises nothing.
    Errors.clear();
    Conversions().miSaveAsTypeCClick();
    ASSERT_EQ(Reports.size(), 1u);
    // The refused file ends in the error callback alone, with the code before the bar, and no
    // report follows it.
    EXPECT_EQ(Reports[0], L"1101|Unexpected error.");
}

} // namespace
