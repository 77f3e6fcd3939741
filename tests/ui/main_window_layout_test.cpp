/*
 * Checks the main window's controls against fixed expectations: which exist, which parent holds
 * them, what values they start with and where they lie. One table of boxes drives the test of the
 * saved controls, a second one that of the frame. Tests that resize the window or fold a box let
 * its messages run before they compare bounds, since positions read earlier could be out of date.
 * Recursive helpers walk the control tree, looking for siblings that overlap and for captions too
 * wide for their control. SCOPED_TRACE adds the box, control or size at hand to a failure.
 */
#include "controls/group_box_ex.h"
#include "controls/slider.h"
#include "main_window_fixture.h"
#include "support/narrow_text.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/list_box.h"
#include "toolkit/list_view.h"
#include "toolkit/paint_box.h"
#include "toolkit/panel.h"
#include "toolkit/radio_button.h"
#include "toolkit/speed_button.h"
#include "toolkit/splitter.h"
#include "toolkit/track_bar.h"
#include "toolkit/tree_view.h"
#include "toolkit/window_driver.h"
#include "ui/main/main_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

// The kind test as a plain function, so that tables can store it as a TKindTest. It follows
// dynamic_cast: a class derived from T passes too, and a null control gives false instead of a
// crash.
template <typename T>
bool Is(const TControl* control) {
    return dynamic_cast<const T*>(control) != nullptr;
}
using TKindTest = bool (*)(const TControl*);

class TMainWindowLayoutTest : public TMainWindowTest {
protected:
    // Empties the message queue at this hook, so that layout work still posted is done before a
    // test reads any bounds.
    void AfterShow() override { PumpPending(); }

    TControl& Named(const wchar_t* name) const {
        TControl* control = Window->FindControl(name);
        EXPECT_NE(control, nullptr) << Narrow(name);
        return *control;
    }

    // With a folder in CANDORIX_SHOT_DIR, waits at each size until a screenshot of the desktop has been taken: the
    // file "<tag>.ready" appears there and is removed by whoever took it.
    static void HoldForScreenshot(const std::string& tag) {
        // Without the variable this returns at once, so ordinary runs neither write a file nor
        // wait.
        const char* folder = std::getenv("CANDORIX_SHOT_DIR");
        if (folder == nullptr) {
            return;
        }
        const std::string marker = std::string(folder) + "\\" + tag + ".ready";
        // Only the file's existence matters, so the handle is closed as soon as the empty file is
        // there. CREATE_ALWAYS also accepts a marker left by an earlier run.
        CloseHandle(CreateFileA(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        // A path without a file yields INVALID_FILE_ATTRIBUTES, which is how the removal is
        // noticed. The window keeps handling messages meanwhile, so it can still paint itself for
        // the picture. The result is not checked here.
        PumpUntil([&] { return GetFileAttributesA(marker.c_str()) == INVALID_FILE_ATTRIBUTES; }, 30000);
    }
};

// The controls that the settings file keeps, box by box, with the value each box starts with.
struct TSavedControl {
    const wchar_t* Name;
    TKindTest Kind;
    // Read according to the kind: the state of a check box as a number, 1 for a chosen radio
    // button, the item index of a combo box, the position of a track bar. For an edit 0 stands for
    // empty text and any other number for its digits, so -1 means the text "-1".
    int Default;
};
struct TSavedBox {
    const wchar_t* Name;
    bool Collapsed;
    // An empty list is a claim too: apart from GroupBoxExAbout, such a box must hold no control of
    // a saved kind.
    std::vector<TSavedControl> Controls;
};

// Short names that keep the table below readable. Each is a function pointer, so a row carries its
// own kind test.
constexpr TKindTest Check = Is<TCheckBox>;
constexpr TKindTest Radio = Is<TRadioButton>;
constexpr TKindTest Combo = Is<TComboBox>;
constexpr TKindTest Edit = Is<TEdit>;
constexpr TKindTest Track = Is<TTrackBar>;

// The table is built at the first call and shared afterwards, so the returned reference stays
// valid for the rest of the run. A control added to or taken from a box has to be added or taken
// here as well, or the comparison of the names fails.
const std::vector<TSavedBox>& SavedBoxes() {
    static const std::vector<TSavedBox> boxes{
        {L"GroupBoxExOptions", false, {{L"CheckBoxHide", Check, 1}, {L"CheckBoxAlways", Check, 1}}},
        {L"GroupBoxExFilter",
         false,
         {{L"EditFilter", Edit, 0}, {L"CheckBoxAllTags", Check, 0}, {L"CheckBoxMatchCase", Check, 0}}},
        {L"GroupBoxExView",
         false,
         {{L"ComboBoxCaption", Combo, 0},
          {L"CheckBoxSort", Check, 1},
          {L"RadioButtonList", Radio, 1},
          {L"RadioButtonThumbnails", Radio, 0},
          {L"CheckBoxKeep", Check, 0},
          {L"CheckBoxAbsValues", Check, 1},
          {L"CheckBoxWarning", Check, 1},
          {L"CheckBoxLabels", Check, 0},
          {L"RadioButtonRendered", Radio, 0},
          {L"CheckBoxAA", Check, 1},
          {L"CheckBoxSmooth", Check, 1},
          {L"CheckBoxHQicons", Check, 1},
          {L"CheckBoxStretch", Check, 1},
          {L"CheckBoxAAthumb", Check, 1},
          {L"CheckBoxAbsPhotometric", Check, 1},
          {L"CheckBoxCalcFlux", Check, 2},
          {L"CheckBoxAbsColor", Check, 2},
          {L"CheckBoxRenderThumb", Check, 1}}},
        {L"GroupBoxExTree",
         true,
         {{L"CheckBoxLarge", Check, 0},
          {L"CheckBoxButton", Check, 1},
          {L"CheckBoxLines", Check, 1},
          {L"CheckBoxExpand", Check, 1},
          {L"CheckBoxHotTrack", Check, 1},
          {L"RadioButton9X", Radio, 0},
          {L"RadioButtonXP", Radio, 0},
          {L"RadioButtonCustom", Radio, 1}}},
        {L"GroupBoxExList",
         true,
         {{L"CheckBoxHandPont", Check, 1},
          {L"CheckBoxUnderlineHot", Check, 1},
          {L"CheckBoxUnderlineCold", Check, 0},
          {L"CheckBoxFlat", Check, 0},
          {L"CheckBoxLHotTrack", Check, 0},
          {L"EditHoverTime", Edit, -1},
          {L"RadioButtonL9X", Radio, 0},
          {L"RadioButtonLXP", Radio, 1},
          {L"RadioButtonLCustom", Radio, 0},
          {L"CheckBoxUp", Check, 1},
          {L"ComboBoxUp", Combo, 2},
          {L"ComboBoxDblClick", Combo, 1},
          {L"CheckBoxDblClick", Check, 1}}},
        {L"GroupBoxExEye",
         true,
         {{L"TrackBarR", Track, 32},
          {L"TrackBarK", Track, 80},
          {L"CheckBoxLink", Check, 0},
          {L"CheckBoxPlus", Check, 1},
          {L"CheckBoxOn", Check, 0},
          {L"TrackBarAlpha", Track, 128},
          {L"CheckBoxFly", Check, 1}}},
        {L"GroupBoxExFavorites",
         true,
         {{L"CheckBoxFavs", Check, 1}, {L"CheckBoxFavViews", Check, 1}, {L"CheckBoxFavCaptions", Check, 1}}},
        {L"GroupBoxExIntegration", true, {}},
        {L"GroupBoxExOther",
         true,
         {{L"CheckBoxMessages", Check, 1},
          {L"CheckBoxSave", Check, 1},
          {L"CheckBoxMethod", Check, 1},
          {L"CheckBoxTitleBar", Check, 1},
          {L"CheckBoxFlatButtons", Check, 1},
          {L"CheckBoxSkipZip", Check, 1},
          {L"CheckBoxDenyMI", Check, 1},
          {L"CheckBoxHideEmpty", Check, 2},
          {L"CheckBoxFixAbs", Check, 1},
          {L"CheckBoxCustomDialog", Check, 1},
          {L"CheckBoxOptHighDPI", Check, 1}}},
        {L"GroupBoxExAbout", false, {}},
    };
    return boxes;
}

// Has to cover the same five kinds as the table's tests. A kind that is missing here would drop
// out of the set of found names, and its table rows would then look like controls that the box
// lacks.
bool SavedKind(const TControl* control) {
    return Is<TCheckBox>(control) || Is<TRadioButton>(control) || Is<TComboBox>(control) || Is<TEdit>(control) ||
           Is<TTrackBar>(control);
}

// Compares in both directions: each row must be found in its box with its kind and value, and the
// box must hold no further control of a saved kind.
TEST_F(TMainWindowLayoutTest, EveryBoxHoldsTheSavedControlsOfItsSectionWithTheirStartValues) {
    for (const TSavedBox& expected : SavedBoxes()) {
        SCOPED_TRACE(Narrow(expected.Name));
        auto* box = Window->Find<TGroupBoxEx>(expected.Name);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Parent(), &Window->PanelMainHelper());
        EXPECT_EQ(box->Collapsed(), expected.Collapsed);
        EXPECT_TRUE(box->Visible());

        // Whatever else the box holds, the settings would save it too.
        std::set<std::wstring> saved;
        // Only direct children are looked at, which matches the later demand that each listed
        // control has the box itself as its parent.
        for (const auto& child : box->Controls()) {
            if (SavedKind(child.get())) {
                saved.insert(child->Name);
            }
        }
        std::set<std::wstring> names;
        for (const TSavedControl& control : expected.Controls) {
            SCOPED_TRACE(Narrow(control.Name));
            names.insert(control.Name);
            TControl* found = Window->FindControl(control.Name);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->Parent(), box);
            // Stops the test on a wrong kind, because the chain of casts below would otherwise
            // compare the value by the rules of that other kind, or not at all.
            ASSERT_TRUE(control.Kind(found));
            if (auto* check = dynamic_cast<TCheckBox*>(found)) {
                // The start-up checks the link of the lens whatever was saved.
                const int expectedState = std::wstring_view(control.Name) == L"CheckBoxLink" ? 1 : control.Default;
                EXPECT_EQ(static_cast<int>(check->State()), expectedState);
                // A start value of 2 is the grayed state, which needs AllowGrayed. For a value of
                // 0 or 1 the right side is already true, so nothing is asked of the box.
                EXPECT_TRUE(check->AllowGrayed || control.Default != 2);
            } else if (auto* radio = dynamic_cast<TRadioButton*>(found)) {
                EXPECT_EQ(radio->Checked(), control.Default == 1);
            } else if (auto* combo = dynamic_cast<TComboBox*>(found)) {
                EXPECT_EQ(combo->ItemIndex(), control.Default);
            } else if (auto* track = dynamic_cast<TTrackBar*>(found)) {
                EXPECT_EQ(track->Position(), control.Default);
            } else if (auto* edit = dynamic_cast<TEdit*>(found)) {
                EXPECT_EQ(edit->Text(), control.Default == 0 ? L"" : std::to_wstring(control.Default));
            }
        }
        // This box has no rows in the table, yet it holds two edits, so comparing the sets would
        // fail. Their number and kind are checked instead.
        if (std::wstring_view(expected.Name) == L"GroupBoxExAbout") {
            EXPECT_EQ(saved.size(), 2u) << "the two contact boxes";
            for (const std::wstring& name : saved) {
                EXPECT_TRUE(Is<TEdit>(Window->FindControl(name))) << Narrow(name);
            }
        } else {
            EXPECT_EQ(saved, names);
        }
    }
    // The ten boxes of the table were each found with this panel as parent, so exactly one more
    // child is allowed. Adding a box means changing this number and the table together.
    EXPECT_EQ(Window->PanelMainHelper().Controls().size(), 11u);
    // Exists from the start but stays hidden, which is why it has no row in the table, where each
    // box must be visible.
    auto* browser = Window->Find<TGroupBoxEx>(L"GroupBoxExBrowser");
    ASSERT_NE(browser, nullptr);
    EXPECT_FALSE(browser->Visible());
    EXPECT_EQ(Window->FindControl(L"NoSuchControl"), nullptr);
    EXPECT_EQ(Window->Find<TEdit>(L"CheckBoxSave"), nullptr) << "a name of another kind";
}

TEST_F(TMainWindowLayoutTest, TheFrameControlsSitInTheirParents) {
    // Each row gives a control, its kind and the name of its direct parent. Rows may stand in any
    // order, since each looks up its own control.
    const struct {
        const wchar_t* Name;
        TKindTest Kind;
        const wchar_t* Parent;
    } frame[] = {
        {L"PanelLeftAll", Is<TPanel>, L"MainWindow"},
        {L"Splitter", Is<TSplitter>, L"MainWindow"},
        {L"PanelRightAll", Is<TPanel>, L"MainWindow"},
        {L"FolderTreeView", Is<TTreeView>, L"PanelLeftAll"},
        {L"Splitter1", Is<TSplitter>, L"PanelLeftAll"},
        {L"PanelImage", Is<TPanel>, L"PanelLeftAll"},
        {L"PanelDegree", Is<TPanel>, L"PanelImage"},
        {L"PaintBox", Is<TPaintBox>, L"PanelImage"},
        {L"SpeedButtonFit", Is<TSpeedButton>, L"PanelDegree"},
        {L"SpeedButtonOrtho", Is<TSpeedButton>, L"PanelDegree"},
        {L"SpeedButtonRender", Is<TSpeedButton>, L"PanelDegree"},
        {L"SpeedButtonPrint", Is<TSpeedButton>, L"PanelDegree"},
        {L"SpeedButtonSave", Is<TSpeedButton>, L"PanelDegree"},
        {L"TrackBar_Degree", Is<TadvTrackbar>, L"PanelDegree"},
        {L"PanelMain", Is<TPanel>, L"PanelRightAll"},
        {L"PanelMainHelper", Is<TPanel>, L"PanelMain"},
        {L"FolderListView", Is<TListView>, L"PanelRightAll"},
        {L"PanelProcessing", Is<TPanel>, L"PanelRightAll"},
        {L"Splitter2", Is<TSplitter>, L"PanelRightAll"},
        {L"PanelInfo", Is<TPanel>, L"PanelRightAll"},
        {L"LabelInfo", Is<TLabel>, L"PanelInfo"},
        {L"SpeedButtonHide", Is<TSpeedButton>, L"GroupBoxExOptions"},
        {L"ButtonClear", Is<TButton>, L"GroupBoxExFilter"},
        {L"PaintBoxArc", Is<TPaintBox>, L"GroupBoxExEye"},
        {L"ListBoxFavorites", Is<TListBox>, L"GroupBoxExFavorites"},
        {L"ButtonAdd", Is<TButton>, L"GroupBoxExFavorites"},
        {L"ButtonRemove", Is<TButton>, L"GroupBoxExFavorites"},
        {L"SpeedButton3dsmax", Is<TSpeedButton>, L"GroupBoxExIntegration"},
        {L"SpeedButtonShell1", Is<TSpeedButton>, L"GroupBoxExIntegration"},
        {L"SpeedButtonShellNone", Is<TSpeedButton>, L"GroupBoxExIntegration"},
        {L"LabelMy", Is<TLabel>, L"GroupBoxExAbout"},
        {L"ButtonPrev", Is<TButton>, L"GroupBoxExBrowser"},
        {L"ButtonN", Is<TButton>, L"GroupBoxExBrowser"},
        {L"ButtonRefresh", Is<TButton>, L"GroupBoxExBrowser"},
    };
    for (const auto& row : frame) {
        SCOPED_TRACE(Narrow(row.Name));
        TControl* control = Window->FindControl(row.Name);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(row.Kind(control));
        // The parent's name is read next, so a control without a parent has to end the test here.
        ASSERT_NE(control->Parent(), nullptr);
        EXPECT_EQ(control->Parent()->Name, row.Parent);
    }
    EXPECT_FALSE(Window->PanelProcessing().Visible()) << "it shows only during a pass";
    EXPECT_TRUE(Window->Find<TSpeedButton>(L"SpeedButtonOrtho")->Down());
    EXPECT_FALSE(Window->Find<TSpeedButton>(L"SpeedButtonFit")->Down());
    EXPECT_EQ(Window->Font().Name, L"Tahoma");
    // Asks GDI about the font object itself, beyond the name that the window reports. A negative
    // lfHeight is a height of the characters, not of the whole cell, so -11 means characters 11
    // units high.
    LOGFONTW font{};
    GetObjectW(Window->FontHandle(), sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -11);
}

// Gives, for instance, "PanelInfo (0, 500, 300 x 60)": left, top, then width by height.
std::string BoundsText(const TControl& control) {
    return Narrow(control.Name) + " (" + std::to_string(control.Left()) + ", " + std::to_string(control.Top()) + ", " +
           std::to_string(control.Width()) + " x " + std::to_string(control.Height()) + ")";
}

// Visible siblings never share a pixel, at any depth.
void ExpectNoOverlap(const TWinControl& parent) {
    // Bounds are compared only among the children of one parent, where they share a coordinate
    // system. Starting j at i + 1 meets each pair once, so an overlap is reported once and no
    // control is compared with itself.
    const auto& children = parent.Controls();
    for (std::size_t i = 0; i < children.size(); ++i) {
        const TControl& a = *children[i];
        // A hidden control takes no room, and skipping it here skips its whole subtree too.
        if (!a.Visible()) {
            continue;
        }
        for (std::size_t j = i + 1; j < children.size(); ++j) {
            const TControl& b = *children[j];
            RECT common{};
            const RECT ra = a.BoundsRect();
            const RECT rb = b.BoundsRect();
            // The right and bottom edges of a RECT lie outside it, so neighbours may touch: one
            // from 0 to 10 and one from 10 to 20 have an empty intersection, for which
            // IntersectRect returns zero. Starting the second at 9 would be reported.
            if (b.Visible() && IntersectRect(&common, &ra, &rb)) {
                ADD_FAILURE() << "in " << Narrow(parent.Name) << ": " << BoundsText(a) << " overlaps " << BoundsText(b);
            }
        }
        if (const auto* windowed = dynamic_cast<const TWinControl*>(&a)) {
            ExpectNoOverlap(*windowed);
        }
    }
}

// The rules hold at any tested size: the left panel stays 460 wide, the option column 144 and the
// image panel 488 high, so the tree and the list have to take up whatever a new size adds or
// removes.
void ExpectLayoutRules(const TMainWindow& window) {
    ExpectNoOverlap(window);
    // Together with the left panel's 460 this needs 660 pixels, which the narrowest tested window
    // of 800 still offers.
    EXPECT_GE(window.PanelRightAll().Width(), 200);
    EXPECT_EQ(window.PanelMain().Width(), 144);
    EXPECT_EQ(window.PanelMain().Left() + 144, window.PanelRightAll().ClientWidth()) << "at the right edge";
    EXPECT_EQ(window.PanelLeftAll().Width(), 460);
    EXPECT_GT(window.FolderTreeView().Height(), 0);
    EXPECT_GT(window.FolderListView().Width(), 0);
    EXPECT_GT(window.FolderListView().Height(), 0);
    EXPECT_EQ(window.PanelImage().Height(), 488);
    EXPECT_EQ(window.PanelLeftAll().Height(), window.ClientHeight());
    EXPECT_EQ(window.PanelRightAll().Right(), window.ClientWidth());
    EXPECT_EQ(window.PanelMainHelper().Width(), 144);
    // Two pixels stay free to the right of the track bar.
    EXPECT_EQ(window.TrackBarDegree().Right() + 2, window.PanelImage().ClientWidth());
    // Every option control lies inside its box's frame.
    for (const auto& box : window.PanelMainHelper().Controls()) {
        // Hidden boxes are held to the full width as well, for the loop does not ask whether a box
        // is visible.
        EXPECT_EQ(box->Width(), window.PanelMainHelper().AlignArea().Width);
        // The cast is unchecked, so each direct child of PanelMainHelper has to be a windowed
        // control.
        for (const auto& child : static_cast<const TWinControl&>(*box).Controls()) {
            EXPECT_GE(child->Left(), 4) << BoundsText(*child);
            // With the check before it this leaves a margin of 4 on both sides: in a box 140 wide
            // a child may reach from 4 to 136.
            EXPECT_LE(child->Right(), box->Width() - 4) << BoundsText(*child);
        }
    }
}

TEST_F(TMainWindowLayoutTest, TheLayoutHoldsAtTheDesignSizeAndWhenResized) {
    EXPECT_EQ(Window->Width(), 1000);
    EXPECT_EQ(Window->Height(), 768);
    {
        SCOPED_TRACE("1000 x 768");
        ExpectLayoutRules(*Window);
    }
    HoldForScreenshot("1000x768");
    // One size smaller and one larger than the design size, applied in turn to the same window, so
    // the second starts from the layout that the first left behind.
    for (const SIZE size : {SIZE{800, 600}, SIZE{1600, 1000}}) {
        SCOPED_TRACE(std::to_string(size.cx) + " x " + std::to_string(size.cy));
        Window->SetBounds(0, 0, size.cx, size.cy);
        // The messages of the resize are handled first, so that the rules are checked on the
        // finished layout.
        PumpPending();
        ExpectLayoutRules(*Window);
        HoldForScreenshot(std::to_string(size.cx) + "x" + std::to_string(size.cy));
    }
}

TEST_F(TMainWindowLayoutTest, FoldingABoxMovesTheBoxesBelowAndFitsTheContents) {
    auto& tree = *Window->Find<TGroupBoxEx>(L"GroupBoxExTree");
    auto& list = *Window->Find<TGroupBoxEx>(L"GroupBoxExList");
    TPanel& helper = Window->PanelMainHelper();
    // Both values are taken with the tree box still folded, its start state. They serve to measure
    // the growth and, at the end, to show that folding again brings back exactly the old layout.
    const int listTop = list.Top();
    const int helperHeight = helper.Height();
    tree.SetCollapsed(false);
    PumpPending();
    EXPECT_EQ(list.Top(), tree.Bottom());
    // If the list box moves from 300 to 420, for example, the panel must have grown by 120 too. A
    // smaller growth would cut off the lowest boxes, a larger one would leave a gap.
    EXPECT_EQ(list.Top() - listTop, helper.Height() - helperHeight) << "the contents grow by the unfolded part";
    ExpectNoOverlap(helper);
    tree.SetCollapsed(true);
    PumpPending();
    EXPECT_EQ(list.Top(), listTop);
    EXPECT_EQ(helper.Height(), helperHeight);
}

TEST_F(TMainWindowLayoutTest, TheIntegrationBoxOpensToItsDesignHeightWithItsButtonsInside) {
    auto& box = *Window->Find<TGroupBoxEx>(L"GroupBoxExIntegration");
    box.SetCollapsed(false);
    // Waits until the box has reached its own idea of the full height. That alone would accept any
    // value, so the next line pins the number.
    ASSERT_TRUE(PumpUntil([&] { return box.Height() == box.HeightExpanded(); }));
    EXPECT_EQ(box.Height(), 128);
    for (const wchar_t* name : {L"SpeedButton3dsmax", L"SpeedButtonShell1", L"SpeedButtonShellNone"}) {
        // The bottom is measured against the client height, so a button that reaches into the
        // lower frame fails as well.
        EXPECT_LE(Window->FindControl(name)->Bottom(), box.ClientHeight()) << Narrow(name);
    }
    HoldForScreenshot("integration");
}

// The width that a caption needs in the control's font.
SIZE TextExtent(const TControl& control, const std::wstring& text, UINT format) {
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, control.FontHandle());
    RECT rect{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CALCRECT | format);
    // The old font goes back before the release, because a font must not stay selected in a device
    // context that is given up.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// Goes through the whole tree, into hidden controls too, unlike ExpectNoOverlap, so a caption that
// is out of sight at the start is still measured. Each level adds its name to the trace, and a
// failure therefore shows the path to the control.
void ExpectCaptionsFit(const TWinControl& parent) {
    // Room for the check or radio mark plus a gap. With a mark 15 wide this is 19, so a caption of
    // 100 needs a control at least 119 wide.
    const int glyph = GetSystemMetrics(SM_CXMENUCHECK) + 4;
    for (const auto& child : parent.Controls()) {
        const TControl& control = *child;
        SCOPED_TRACE(Narrow(control.Name));
        const std::wstring text = control.Text();
        if (auto* box = dynamic_cast<const TGroupBoxEx*>(&control); box != nullptr && box->Visible()) {
            // The bar shows a fold sign before the caption; a hidden box has painted none.
            const RECT bar = box->CaptionRect();
            EXPECT_LE(TextExtent(control, L"- " + text, DT_SINGLELINE).cx, bar.right - bar.left - 4);
        } else if (Is<TCheckBox>(&control) || Is<TRadioButton>(&control)) {
            EXPECT_LE(TextExtent(control, text, DT_SINGLELINE).cx + glyph, control.Width());
        } else if (Is<TButton>(&control) || Is<TSpeedButton>(&control)) {
            EXPECT_LE(TextExtent(control, text, DT_SINGLELINE).cx + 6, control.Width());
        } else if (Is<TLabel>(&control)) {
            // A label may run over several lines, so its height counts as well as its width.
            const SIZE extent = TextExtent(control, text, 0);
            EXPECT_LE(extent.cx, control.Width());
            EXPECT_LE(extent.cy, control.Height());
        } else if (Is<TEdit>(&control)) {
            EXPECT_LE(TextExtent(control, text, DT_SINGLELINE).cx + 6, control.Width());
        } else if (auto* combo = dynamic_cast<const TComboBox*>(&control)) {
            // Each item is measured, not just the selected one, since any of them may be chosen
            // later. The width of a scroll bar is set aside for the drop-down button.
            for (int i = 0; i < combo->Count(); ++i) {
                EXPECT_LE(TextExtent(control, combo->Item(i), DT_SINGLELINE).cx + GetSystemMetrics(SM_CXVSCROLL) + 6,
                          control.Width())
                    << Narrow(combo->Item(i));
            }
        }
        if (const auto* windowed = dynamic_cast<const TWinControl*>(&control)) {
            ExpectCaptionsFit(*windowed);
        }
    }
}

TEST_F(TMainWindowLayoutTest, NoCaptionIsCutOff) {
    // The bars are measured where they were painted; folded boxes paint theirs too.
    ExpectCaptionsFit(*Window);
}

} // namespace
