/*
 * Runs the passes that fill, caption and sort the main window's file list against a shown window
 * and small files in a scratch folder. A typical test writes files, sets the caption or sort
 * control, starts a pass, then compares the list model's rows with what the list view and the
 * window's state report. The results are checked straight after the call, without pumping
 * messages, so a pass has to be complete when it returns. The fixture counts ended passes, which
 * lets a test tell one finished pass from none or two.
 */
#include <windows.h>

#include "core/photometry.h"
#include "main_window_fixture.h"
#include "support/scratch_folder.h"
#include "toolkit/application.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/list_view.h"
#include "toolkit/panel.h"
#include "toolkit/window_driver.h"
#include "ui/main/list_passes.h"
#include "ui/main/main_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// A small type C file: three vertical angles on one plane, with an optional manufacturer line.
std::string IesFile(const std::string& manufacturer) {
    std::string text = "IESNA:LM-63-2002\r\n[TEST]T1\r\n";
    // An empty name leaves the whole line out instead of writing the keyword with no value, which
    // is how a test gets a file without that keyword.
    if (!manufacturer.empty()) {
        text += "[MANUFAC]" + manufacturer + "\r\n";
    }
    // The counts have to agree with the lines after them: the 3 goes with the angles 0 45 90 and
    // the values 100 80 10, and the single plane with the lone 0.
    return text + "TILT=NONE\r\n1 -1 1 3 1 1 2 0.1 0.1 0\r\n1 1 10\r\n0 45 90\r\n0\r\n100 80 10\r\n";
}

class TListPassesTest : public TMainWindowTest {
protected:
    void AfterShow() override {
        State().OnPassesEnded = [this] { ++PassesEnded; };
    }

    // What a change of folder does: the model emptied, its folder rows added, then the files listed.
    void ListFolder(const std::wstring& path, int caption, const std::vector<std::wstring>& folders = {}) {
        Window->Find<TComboBox>(L"ComboBoxCaption")->SetItemIndex(caption);
        // The order matters: folder rows go in before the files, because the file rows are taken
        // to run from FileRowStart to the end of the list.
        State().List.Clear();
        for (const std::wstring& folder : folders) {
            // The two parts are joined without a separator, so the path has to end in one.
            State().List.AddFolder(folder, 0, PidlFromPath(path + folder));
        }
        const TItemIdList pidl = PidlFromPath(path);
        ASSERT_TRUE(pidl);
        Window->Passes().FillFileList(pidl.Get());
    }

    std::vector<std::wstring> Captions() const {
        std::vector<std::wstring> captions;
        for (int index = 0; index < Window->State().List.Count(); ++index) {
            captions.push_back(Window->State().List.Item(index).WideName);
        }
        return captions;
    }

    // File name to caption, whatever order the shell listed the files in.
    std::map<std::wstring, std::wstring> CaptionsByFile() const {
        // Two rows with the same file name would collapse into one entry, so this map alone cannot
        // show a duplicate row; a row count can.
        std::map<std::wstring, std::wstring> captions;
        const TVirtualList& list = Window->State().List;
        for (int index = list.FileRowStart(); index < list.Count(); ++index) {
            captions[list.Item(index).Data->FileName] = list.Item(index).WideName;
        }
        return captions;
    }

    int PassesEnded = 0;
};

TEST_F(TListPassesTest, ListsOnlyPhotometricFilesAndReadsNoneByFileName) {
    const TScratchFolder scratch;
    // Each entry tries one rule: an upper-case extension still counts, a file whose text is no
    // valid record is listed all the same, only the last extension decides, and a folder is not
    // taken for a file.
    scratch.Write(L"a.IES", IesFile("Maker A"));
    scratch.Write(L"b.ldt", "not read");
    scratch.Write(L"a.ies.txt", IesFile("Maker A"));
    scratch.MakeFolder(L"x.ies");

    ListFolder(scratch.Path(), 0);

    EXPECT_EQ(CaptionsByFile(), (std::map<std::wstring, std::wstring>{{L"a.IES", L"a.IES"}, {L"b.ldt", L"b.ldt"}}));
    for (int index = 0; index < State().List.Count(); ++index) {
        EXPECT_EQ(State().List.Item(index).Data->State, TLoadState::NotRead);
    }
    EXPECT_EQ(Window->FolderListView().ItemCount(), 2);
    // One pass, counted from its start to its end, and the panel gone with it.
    EXPECT_EQ(State().BusyDepth, 0);
    EXPECT_EQ(PassesEnded, 1);
    EXPECT_FALSE(Window->PanelProcessing().Visible());
    EXPECT_EQ(Application().ScreenCursor(), Cursors::Default);

    // The list view gets its captions and finds typed text from the model.
    const HWND view = Window->FolderListView().Handle();
    wchar_t text[64] = {};
    ListView_GetItemText(view, 1, 0, text, 64);
    EXPECT_EQ(std::wstring(text), State().List.Item(1).WideName);
    // With two rows, a search that begins after row 1 has nothing left below it, so row 0 can only
    // be found by wrapping round, although LVFI_WRAP is not passed.
    LVFINDINFOW find{LVFI_STRING | LVFI_PARTIAL, State().List.Item(0).WideName.c_str()};
    EXPECT_EQ(ListView_FindItem(view, 1, &find), 0) << "the search starts again from the top";
}

TEST_F(TListPassesTest, CaptionsByTheKeywordOrTheFileNameAndGoesOnPastABadFile) {
    const TScratchFolder scratch;
    scratch.Write(L"a.ies", IesFile("Maker A"));
    scratch.Write(L"c.ies", IesFile(""));
    // Without a TILT line the reader refuses the file, as "Show IO messages" asks it to.
    scratch.Write(L"d.ies", "IESNA:LM-63-2002\r\n[MANUFAC]Maker D\r\n1 -1 1 3 1 1 2 0.1 0.1 0\r\n");
    scratch.Write(L"e.ies", IesFile("Maker E"));
    ASSERT_TRUE(Window->Find<TCheckBox>(L"CheckBoxMessages")->Checked());

    ListFolder(scratch.Path(), 2);

    // Two files fall back to their names for different reasons: c.ies has no manufacturer line,
    // while d.ies has one but is refused. The row after the bad file still gets its keyword.
    EXPECT_EQ(CaptionsByFile(),
              (std::map<std::wstring, std::wstring>{
                  {L"a.ies", L"Maker A"}, {L"c.ies", L"c.ies"}, {L"d.ies", L"d.ies"}, {L"e.ies", L"Maker E"}}));
    const TVirtualList& list = State().List;
    for (int index = 0; index < list.Count(); ++index) {
        const TiesData& data = *list.Item(index).Data;
        // Parsed means that reading was tried, not that it succeeded: the refused file has this
        // state too and differs by Invalid and its error text.
        EXPECT_EQ(data.State, TLoadState::Parsed);
        if (data.FileName == L"d.ies") {
            EXPECT_TRUE(data.Ies.Invalid);
            EXPECT_NE(data.Info.at(InfoError).find("TILT"), std::string::npos);
        }
    }
    EXPECT_TRUE(Errors.empty()) << "a pass tells nobody of a bad file";
}

TEST_F(TListPassesTest, RecaptionsOnAWorkerAndSortsByTheSortBox) {
    const TScratchFolder scratch;
    scratch.Write(L"1.ies", IesFile("Zeta"));
    scratch.Write(L"2.ies", IesFile("Alpha"));
    ListFolder(scratch.Path(), 0);
    ASSERT_EQ(PassesEnded, 1);

    // Setting the index starts no pass by itself; the count of 2 below comes from the first
    // listing and the explicit call.
    Window->Find<TComboBox>(L"ComboBoxCaption")->SetItemIndex(2);
    Window->Find<TCheckBox>(L"CheckBoxSort")->SetState(TCheckState::Checked);
    Window->Passes().UpdateCaptionWidth(true, true);

    // The captions run against the file names, Alpha being 2.ies and Zeta 1.ies, so this order
    // shows that the new captions were sorted.
    EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"Alpha", L"Zeta"}));
    EXPECT_EQ(PassesEnded, 2);
    EXPECT_TRUE(Window->Enabled());
    EXPECT_GT(ListView_GetColumnWidth(Window->FolderListView().Handle(), 0), 32);
}

TEST_F(TListPassesTest, AnotherCaptionKeywordRecaptionsAndKeepsTheSelectedFile) {
    const TScratchFolder scratch;
    scratch.Write(L"1.ies", IesFile("Zeta"));
    scratch.Write(L"2.ies", IesFile("Alpha"));
    ListFolder(scratch.Path(), 0);
    TListView& view = Window->FolderListView();
    // The shell may list the files in either order, so the row of 2.ies is looked up first.
    const int second = Captions().at(0) == L"2.ies" ? 0 : 1;
    view.SetItemIndex(second);
    // The id is kept because the row index may change: 2.ies becomes Alpha and ends in row 0
    // wherever it started.
    const TRowId chosen = State().List.Item(second).Id;

    Window->Find<TComboBox>(L"ComboBoxCaption")->SetItemIndex(2);
    Window->Passes().ComboBoxCaptionChange();

    EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"Alpha", L"Zeta"}));
    ASSERT_GE(view.ItemFocused(), 0);
    EXPECT_EQ(State().List.Item(view.ItemFocused()).Id, chosen) << "the same file stays focused after the sort";
    EXPECT_TRUE(view.Enabled());
    EXPECT_FALSE(State().ListRefillLock);
    EXPECT_FALSE(Window->PanelProcessing().Visible());
}

TEST_F(TListPassesTest, ACloseAskedForStopsTheCaptionPassBeforeTheNextRow) {
    // Many more rows than the gauge has pixels, so that one step of the gauge spans several rows.
    State().List.Clear();
    // The rows go straight into the model with blank captions, so a caption that is not empty
    // would prove that the pass had reached its row.
    for (int index = 0; index < 2000; ++index) {
        State().List.AddFile(L"", 0, std::make_unique<TiesData>(CreateIesData(std::to_wstring(index) + L".ies")), {});
    }
    Window->FolderListView().SetItemCount(State().List.Count());
    // The request is set before the pass starts, so the expected number of captions is exactly 0,
    // not just fewer than 2000.
    State().CloseRequested = true;

    Window->Passes().UpdateCaptionWidth(true, true);
    const std::vector<std::wstring> captions = Captions();
    EXPECT_EQ(
        std::count_if(captions.begin(), captions.end(), [](const std::wstring& caption) { return !caption.empty(); }),
        0);
    EXPECT_EQ(PassesEnded, 1) << "the end of the pass carries out the close";
    State().CloseRequested = false;
}

TEST_F(TListPassesTest, SortsFoldersFirstThenFilesByTextOrByNumber) {
    const TScratchFolder scratch;
    scratch.MakeFolder(L"zz");
    // Empty files will do, since captions by file name need no reading. The names are chosen so
    // that the orders differ: as text "lamp 10" comes before "lamp 2", as numbers 2 comes before
    // 10.
    for (const wchar_t* name : {L"lamp 10.ies", L"lamp 2.ies", L"lamp 1.ies"}) {
        scratch.Write(name, "");
    }
    ListFolder(scratch.Path(), 0, {L"zz"});
    TListView& view = Window->FolderListView();
    // Row 0 is the folder, so row 1 is a file, but which of the three depends on the listing
    // order; hence the id.
    const TRowId picked = State().List.Item(1).Id;
    view.SetItemIndex(1);

    struct TCase {
        int State;
        std::vector<std::wstring> Order;
    };
    const TCase cases[] = {
        {2, {L"zz", L"lamp 1.ies", L"lamp 2.ies", L"lamp 10.ies"}},
        {1, {L"zz", L"lamp 1.ies", L"lamp 10.ies", L"lamp 2.ies"}},
    };
    // Both sorts run on the same list, so the second starts from the order and selection that the
    // first left.
    for (const TCase& sorted : cases) {
        Window->Passes().SortFileList(sorted.State);
        EXPECT_EQ(Captions(), sorted.Order) << "sort state " << sorted.State;
        // The focused and selected row is still the same file.
        EXPECT_EQ(State().List.IndexOfId(picked), view.ItemFocused());
        EXPECT_TRUE(view.Selected(view.ItemFocused()));
        // The selection has to move with the file; a row left selected at the old place would make
        // this 2.
        EXPECT_EQ(view.SelCount(), 1);
    }
}

} // namespace
