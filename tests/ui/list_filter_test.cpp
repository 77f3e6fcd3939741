#include <windows.h>

#include "main_window_fixture.h"
#include "support/scratch_folder.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/edit.h"
#include "toolkit/list_view.h"
#include "toolkit/panel.h"
#include "toolkit/tree_view.h"
#include "toolkit/window_driver.h"
#include "ui/main/list_filter.h"
#include "ui/main/list_passes.h"
#include "ui/main/main_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A small valid type C file with the given keyword lines.
std::string IesFile(const std::string& keywords) {
    return "IESNA:LM-63-2002\r\n" + keywords +
           "TILT=NONE\r\n1 -1 1 3 1 1 2 0.1 0.1 0\r\n1 1 10\r\n0 45 90\r\n0\r\n100 80 10\r\n";
}

TEST(MatchText, FindsTheTextInsideTheCandidateWithOrWithoutCase) {
    struct TCase {
        const char* Text;
        const char* Candidate;
        bool MatchCase;
        bool Found;
    };
    const TCase cases[] = {
        {"alp", "Alpha.ies", false, true}, {"alp", "Alpha.ies", true, false},
        {"Alp", "Alpha.ies", true, true},  {"HA.I", "alpha.ies", false, true},
        {"", "Alpha.ies", false, false},   {"Alpha.iesx", "Alpha.ies", false, false},
        {"\xE4", "B\xC4R", false, true}, // the code page's own letters are upper-cased too
    };
    for (const TCase& test : cases) {
        EXPECT_EQ(MatchText(test.Text, test.Candidate, test.MatchCase), test.Found)
            << test.Text << " in " << test.Candidate << (test.MatchCase ? " with case" : "");
    }
}

class TListFilterTest : public TMainWindowTest {
protected:
    void AfterShow() override {
        Scratch.MakeFolder(L"sub");
        Scratch.Write(L"Alpha.ies", IesFile("[MANUFAC]Acme\r\n[LUMINAIRE]Spot\r\n"));
        Scratch.Write(L"beta.ies", IesFile("[MANUFAC]Other\r\n"));
        Scratch.Write(L"gamma.ies", IesFile("[LAMP]AlphaLamp 40W\r\n"));
        Scratch.Write(L"broken.ies", "IESNA:LM-63-2002\r\nnothing a reader takes\r\n");
        // The window lists the desktop at first; these tests bring their own folder.
        State().List.Clear();
        State().List.ShowParentRow(L"..", 0, 0);
        State().List.AddFolder(L"sub", 0, PidlFromPath(Scratch.Path(L"sub")));
        ASSERT_NO_FATAL_FAILURE(ListScratchFiles());
        View().SetItemCount(State().List.Count());
        AllRows = RowNames();
        ASSERT_EQ(AllRows,
                  (std::vector<std::wstring>{L"..", L"sub", L"Alpha.ies", L"beta.ies", L"broken.ies", L"gamma.ies"}));
    }

    template <typename T>
    T& Named(const wchar_t* name) {
        T* control = Window->Find<T>(name);
        EXPECT_NE(control, nullptr);
        return *control;
    }

    // As typing does: the box's change starts the pass.
    void Type(const std::wstring& text) { Named<TEdit>(L"EditFilter").SetText(text); }

    std::vector<std::wstring> RowNames() {
        std::vector<std::wstring> names;
        for (int index = 0; index < State().List.Count(); ++index) {
            names.push_back(State().List.Item(index).WideName);
        }
        return names;
    }
    int RowOf(const std::wstring& name) {
        for (int index = 0; index < State().List.Count(); ++index) {
            if (State().List.Item(index).WideName == name) {
                return index;
            }
        }
        return -1;
    }
    TLoadState LoadState(const std::wstring& name) { return State().List.Item(RowOf(name)).Data->State; }

    // After every pass the tree and the list take input, the list knows its rows, and nothing is held.
    void ExpectSettled() {
        EXPECT_TRUE(Window->FolderTreeView().Enabled());
        EXPECT_TRUE(View().Enabled());
        EXPECT_EQ(View().ItemCount(), State().List.Count());
        EXPECT_EQ(View().Tag, State().List.FileRowStart());
        EXPECT_EQ(State().BusyDepth, 0);
        EXPECT_TRUE(State().List.IsIdle());
        EXPECT_FALSE(Window->PanelProcessing().Visible());
    }

    std::vector<std::wstring> AllRows;
};

TEST_F(TListFilterTest, CaptionsFilterWithOrWithoutCaseAndFoldersStay) {
    View().SetItemIndex(RowOf(L"gamma.ies"));

    Type(L"a.ies");
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"..", L"sub", L"Alpha.ies", L"beta.ies", L"gamma.ies"}));
    ExpectSettled();
    EXPECT_EQ(View().ItemIndex(), RowOf(L"gamma.ies")) << "the selected row stays selected";
    EXPECT_EQ(LoadState(L"beta.ies"), TLoadState::NotRead) << "a caption filter reads no file";

    Type(L"ALPHA");
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"..", L"sub", L"Alpha.ies"}));
    EXPECT_EQ(View().ItemIndex(), -1);

    Named<TCheckBox>(L"CheckBoxMatchCase").SetChecked(true);
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"..", L"sub"}));
    Type(L"Alpha");
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"..", L"sub", L"Alpha.ies"}));
    ExpectSettled();

    // "Clear" empties the text, and every row is back in its order.
    Named<TButton>(L"ButtonClear").Click();
    EXPECT_EQ(Named<TEdit>(L"EditFilter").Text(), L"");
    EXPECT_FALSE(State().List.IsFiltered());
    EXPECT_EQ(RowNames(), AllRows);
    ExpectSettled();
}

TEST_F(TListFilterTest, AllTagsReadsUnreadFilesAndSearchesTheirLines) {
    Named<TCheckBox>(L"CheckBoxMessages").SetChecked(true);
    ASSERT_EQ(LoadState(L"Alpha.ies"), TLoadState::NotRead);
    Named<TCheckBox>(L"CheckBoxAllTags").SetChecked(true);

    // The manufacturer line of one file, the lamp line of another.
    Type(L"acme");
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"..", L"sub", L"Alpha.ies"}));
    ExpectSettled();
    Type(L"alpha");
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"..", L"sub", L"Alpha.ies", L"gamma.ies"}));
    Named<TCheckBox>(L"CheckBoxMatchCase").SetChecked(true);
    Type(L"40W");
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"..", L"sub", L"gamma.ies"}));

    // The refused file was read once, into an invalid record that still carries its name; nothing was raised and
    // nothing stays disabled.
    Type(L"broken");
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"..", L"sub", L"broken.ies"}));
    ExpectSettled();
    Type(L"");
    EXPECT_EQ(RowNames(), AllRows);
    for (const wchar_t* name : {L"Alpha.ies", L"beta.ies", L"broken.ies", L"gamma.ies"}) {
        EXPECT_NE(LoadState(name), TLoadState::NotRead) << "read by the pass";
    }
    ExpectSettled();
}

TEST_F(TListFilterTest, ReapplyFiltersChangedRowsAgainKeepingTheSelection) {
    TVirtualList& list = State().List;
    const TRowId gamma = list.Item(RowOf(L"gamma.ies")).Id;
    Type(L"beta");
    ASSERT_EQ(RowNames(), (std::vector<std::wstring>{L"..", L"sub", L"beta.ies"}));
    View().SetItemIndex(RowOf(L"beta.ies"));

    // As a conversion would: a row that the filter hides gets a caption that holds the text.
    list.FindRow(gamma)->AnsiName = "gamma beta.ies";
    Window->Parts().Filter->Reapply();
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"..", L"sub", L"beta.ies", L"gamma.ies"}));
    EXPECT_EQ(View().ItemIndex(), RowOf(L"beta.ies"));
    ExpectSettled();

    // With no text set there is nothing to apply again.
    Type(L"");
    list.Delete(RowOf(L"beta.ies"));
    Window->Parts().Filter->Reapply();
    EXPECT_FALSE(list.IsFiltered());
    EXPECT_EQ(list.Count(), static_cast<int>(AllRows.size()) - 1);
}

} // namespace
