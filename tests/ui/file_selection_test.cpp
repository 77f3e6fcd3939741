/*
 * Drives the main window's list as a user would and checks what follows a change of the focused
 * row. A file row becomes the current file and sets the info panel, plane slider, button strip,
 * window titles and picture; a folder row clears them. The tests watch the window's state together
 * with the globals CurrentIes and PictureSnapshot. A second path is a pending selection: a
 * remembered name and a flag are set first, and the next list change, even one of another row,
 * carries it out.
 */
#include <windows.h>

#include "controls/slider.h"
#include "core/win/shared_state.h"
#include "list_window_fixture.h"
#include "pictures/picture_pipeline.h"
#include "support/scratch_folder.h"
#include "toolkit/application.h"
#include "toolkit/label.h"
#include "toolkit/list_view.h"
#include "toolkit/speed_button.h"
#include "toolkit/window_driver.h"
#include "ui/main/file_selection.h"
#include "ui/main/list_passes.h"
#include "ui/main/main_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A type C file with three vertical angles on each of the given planes.
std::string IesFile(const std::vector<int>& planes) {
    return MenuIesFile(1, planes, "[MANUFAC]Maker\r\n");
}

const wchar_t* const StripButtons[] = {L"SpeedButtonPrint", L"SpeedButtonFit", L"SpeedButtonOrtho",
                                       L"SpeedButtonRender", L"SpeedButtonSave"};

class TFileSelectionTest : public TMainWindowTest {
protected:
    void AfterShow() override {
        Scratch.MakeFolder(L"sub");
        Scratch.Write(L"four.ies", IesFile({0, 90, 180, 270}));
        Scratch.Write(L"axial.ies", IesFile({0}));
        Scratch.Write(L"lamp 2.ies", IesFile({0}));
        Scratch.Write(L"lamp 10.ies", IesFile({0}));
        // There is no TILT line, so the reader refuses this file with a message that names the
        // keyword.
        Scratch.Write(L"notilt.ies", "IESNA:LM-63-2002\r\n[MANUFAC]Maker\r\n1 -1 1 3 1 1 2 0.1 0.1 0\r\n");
        State().List.AddFolder(L"sub", 0, PidlFromPath(Scratch.Path(L"sub")));
        // A fatal assertion in a helper leaves only that helper; this wrapper ends the set-up as
        // well if the listing fails.
        ASSERT_NO_FATAL_FAILURE(ListScratchFiles());
    }

    TadvTrackbar& Slider() { return Window->TrackBarDegree(); }

    // As a click does: the row becomes the only selected one and the focused one.
    void Click(const std::wstring& name) { View().SetItemIndex(RowOf(name)); }

    bool StripEnabled() const {
        // Both flags start true, and each button disproves one of them. If four buttons are
        // enabled and one is not, both end up false and the check below fails, so a true result
        // means that the whole strip is enabled.
        bool all = true;
        bool none = true;
        for (const wchar_t* name : StripButtons) {
            const bool enabled = Window->Find<TSpeedButton>(name)->Enabled();
            all = all && enabled;
            none = none && !enabled;
        }
        EXPECT_TRUE(all || none) << "the strip's buttons go together";
        return all;
    }

    std::wstring Info() const { return Window->LabelInfo().Text(); }
};

TEST(FillPlaneLabels, GivesTheShortestTextOfEachAngle) {
    // Whole angles lose their decimals, and negative zero gives "0" without a sign.
    EXPECT_EQ(FillPlaneLabels({0, 22.5, 7.5, 90, -0.0, 337.5}),
              (std::vector<std::wstring>{L"0", L"22.5", L"7.5", L"90", L"0", L"337.5"}));
    EXPECT_TRUE(FillPlaneLabels({}).empty());
}

TEST_F(TFileSelectionTest, AFileRowBecomesCurrentAndAFolderRowClearsIt) {
    Click(L"four.ies");

    // The folder path already ends in its separator, so the name is simply appended.
    EXPECT_EQ(State().CurrentFilePath, State().List.FolderPath() + L"four.ies");
    EXPECT_EQ(CompareStringOrdinal(State().List.FolderPath().c_str(), -1, Scratch.Path().c_str(), -1, TRUE),
              CSTR_EQUAL);
    EXPECT_TRUE(StripEnabled());
    EXPECT_TRUE(Slider().Enabled());
    EXPECT_FALSE(Slider().Emboss());
    EXPECT_EQ(Slider().Min(), 0);
    // The slider counts planes from 0, so four planes give a maximum of 3.
    EXPECT_EQ(Slider().Max(), 3);
    EXPECT_EQ(Slider().Position(), 0);
    EXPECT_EQ(Slider().Labels(), (std::vector<std::wstring>{L"0", L"90", L"180", L"270"}));
    EXPECT_FALSE(Slider().ShowWarn());
    EXPECT_EQ(CurrentIes.HAngles.size(), 4u);
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // a prefix.
    EXPECT_EQ(Info().rfind(L"Filename: four.ies\r", 0), 0u) << "the info panel names the file first";
    EXPECT_NE(Info().find(L"Maker"), std::wstring::npos);
    EXPECT_NE(Window->Caption().find(L"four.ies"), std::wstring::npos);
    wchar_t title[128] = {};
    GetWindowTextW(Application().Handle(), title, 128);
    EXPECT_EQ(std::wstring(title), L"four.ies - Candorix 3.6   ");

    // The plane option follows the slider to a file of one plane.
    State().Options.PlaneIndex = 2;
    Click(L"axial.ies");
    EXPECT_EQ(Slider().Max(), 0);
    EXPECT_TRUE(Slider().ShowWarn());
    EXPECT_EQ(Slider().TextWarn(), L"Axial Symmetry");
    EXPECT_EQ(State().Options.PlaneIndex, 0);

    Click(L"sub");
    EXPECT_TRUE(State().CurrentFilePath.empty());
    EXPECT_TRUE(Info().empty());
    EXPECT_FALSE(StripEnabled());
    EXPECT_FALSE(Slider().Enabled());
    EXPECT_TRUE(Slider().Emboss());
    // The shared photometry is emptied too, so nothing can go on drawing the file that is no
    // longer current.
    EXPECT_TRUE(CurrentIes.HAngles.empty());
    GetWindowTextW(Application().Handle(), title, 128);
    EXPECT_EQ(std::wstring(title), L"Candorix 3.6   ");
}

TEST_F(TFileSelectionTest, EachPickedRowsPictureIsWhatRepaintsShowAfterwards) {
    Click(L"four.ies");
    ASSERT_NE(PictureSnapshot, nullptr);
    const auto diagram = PictureSnapshot->Pixels();
    Click(L"sub");
    ASSERT_NE(PictureSnapshot, nullptr);
    const auto empty = PictureSnapshot->Pixels();
    // The comparison is made inside EXPECT_TRUE so that a failure prints the message and not the
    // pixels.
    EXPECT_TRUE(empty != diagram) << "the empty view replaced the diagram";
    Click(L"axial.ies");
    EXPECT_TRUE(PictureSnapshot->Pixels() != empty) << "the next file replaced the empty view";
}

TEST_F(TFileSelectionTest, AFileWithoutTiltBecomesCurrentAsInvalidAndTheNextRowStillWorks) {
    Click(L"notilt.ies");

    ASSERT_EQ(Errors.size(), 1u) << "the reader's refusal is told once";
    EXPECT_NE(Errors.front().find(L"TILT"), std::wstring::npos);
    // Cleared so that the last check of this test speaks only of the later clicks.
    Errors.clear();
    EXPECT_EQ(State().CurrentFilePath, State().List.FolderPath() + L"notilt.ies");
    EXPECT_FALSE(StripEnabled());
    EXPECT_FALSE(Slider().Enabled());
    EXPECT_TRUE(Slider().Emboss());
    EXPECT_NE(Info().find(L"TILT"), std::wstring::npos);
    // A refused file still counts as read. This state is what lets a second click on it pass
    // without another reading and another message.
    EXPECT_EQ(State().List.Item(RowOf(L"notilt.ies")).Data->State, TLoadState::Parsed);

    Click(L"four.ies");
    EXPECT_EQ(State().CurrentFilePath, State().List.FolderPath() + L"four.ies");
    EXPECT_TRUE(StripEnabled());
    // Back to the bad file: it is not read again and tells nothing again.
    Click(L"notilt.ies");
    EXPECT_EQ(State().CurrentFilePath, State().List.FolderPath() + L"notilt.ies");
    EXPECT_TRUE(Errors.empty());
}

TEST_F(TFileSelectionTest, IgnoresChangesOfRowsNotFocusedAndWhileTheModelIsInAnUpdate) {
    Click(L"four.ies");
    const std::wstring current = State().CurrentFilePath;

    // This selects a second row without moving the focus, and the focus alone decides which file
    // is current.
    View().SetSelected(RowOf(L"axial.ies"), true);
    EXPECT_EQ(State().CurrentFilePath, current);
    // The handler is called directly as well, so the result does not depend on which notifications
    // the view sends.
    Window->Selection().DoFolderListViewChange(RowOf(L"axial.ies"));
    EXPECT_EQ(State().CurrentFilePath, current);

    // A click during an update is dropped and not made up for afterwards: the old file is still
    // current when the update has ended.
    State().List.BeginUpdate();
    Click(L"axial.ies");
    State().List.EndUpdate();
    EXPECT_EQ(State().CurrentFilePath, current);
}

TEST_F(TFileSelectionTest, AChangeOfARowNotFocusedStillRunsThePendingSelection) {
    Click(L"four.ies");
    State().RememberedName = L"axial.ies";
    State().SelectPending = true;
    // The changed row is neither the focused nor the remembered one. It only sets off the pending
    // selection, so axial.ies becomes current and lamp 2.ies does not.
    View().SetSelected(RowOf(L"lamp 2.ies"), true);

    EXPECT_FALSE(State().SelectPending);
    EXPECT_EQ(View().ItemFocused(), RowOf(L"axial.ies"));
    EXPECT_EQ(State().CurrentFilePath, State().List.FolderPath() + L"axial.ies");
}

TEST_F(TFileSelectionTest, ASortBetweenTwoClicksStillSelectsTheRightFile) {
    // The test needs this starting order, so that the sort can move lamp 2.ies to the index that
    // lamp 10.ies held.
    ASSERT_LT(RowOf(L"lamp 10.ies"), RowOf(L"lamp 2.ies"));
    const int placeOfTen = RowOf(L"lamp 10.ies");
    Click(L"lamp 10.ies");

    Window->Passes().SortFileList(2);
    ASSERT_EQ(RowOf(L"lamp 2.ies"), placeOfTen) << "the other file now stands where the current one stood";
    EXPECT_EQ(View().ItemFocused(), RowOf(L"lamp 10.ies"));
    EXPECT_EQ(State().CurrentFilePath, State().List.FolderPath() + L"lamp 10.ies") << "a sort selects nothing anew";

    // This click lands on the same row number as the first one. A selection that compared numbers
    // would see no change and keep the wrong file.
    Click(L"lamp 2.ies");
    EXPECT_EQ(State().CurrentFilePath, State().List.FolderPath() + L"lamp 2.ies");
}

TEST_F(TFileSelectionTest, SelectsTheRememberedNameIgnoringCaseAndScrollsToIt) {
    State().RememberedName = L"FOUR.IES";
    State().SelectPending = true;
    // An index of -1 stands for no row, so the pending selection is all that this call can act on.
    Window->Selection().DoFolderListViewChange(-1);

    EXPECT_FALSE(State().SelectPending);
    EXPECT_EQ(View().ItemFocused(), RowOf(L"four.ies"));
    // The path takes the list's spelling of the name, not that of the remembered one.
    EXPECT_EQ(State().CurrentFilePath, State().List.FolderPath() + L"four.ies");

    // No such file: nothing changes.
    State().RememberedName = L"none.ies";
    State().SelectPending = true;
    Window->Selection().DoFolderListViewChange(-1);
    EXPECT_EQ(View().ItemFocused(), RowOf(L"four.ies"));
}

} // namespace
