/*
 * Gives the options panel its behaviour: it hides and shows the panel as the pointer moves, lets
 * the user drag contents taller than the panel, and carries out the options that take effect at
 * once. The constructor finds the controls by name and ties their events to the methods, so the
 * window and its controls must exist before it runs. A drag passes from mouse down through the
 * moves to mouse up and is kept in grabY_ and dragging_. The other methods read the state of the
 * controls afresh at each event, and some do nothing until the form is ready.
 */
#include "ui/main/options_panel.h"

#include "controls/group_box_ex.h"
#include "controls/slider.h"
#include "core/win/system_messages.h"
#include "toolkit/application.h"
#include "toolkit/bitmap_button.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/list_view.h"
#include "toolkit/panel.h"
#include "toolkit/radio_button.h"
#include "ui/main/folder_navigation.h"
#include "ui/main/list_input.h"
#include "ui/main/main_window.h"
#include "ui/main/thumbnails.h"

#include <algorithm>
#include <vector>

namespace {

// The pointer pulls the hidden panel out within this many pixels of the list's right edge.
constexpr int ShowEdge = 20;
// The program's open and closed hand cursors.
constexpr TCursor OpenHandCursor = 7;
constexpr TCursor DragHandCursor = 8;

// Screen coordinates are needed because the contents move under the pointer during a drag; a
// position relative to them would change with each step.
int PointerScreenY() {
    POINT point{};
    GetCursorPos(&point);
    return point.y;
}

// The cast gives null for a window that is not a TForm, and such a window is passed over.
// Returning TRUE keeps the enumeration going.
BOOL CALLBACK CollectForm(HWND window, LPARAM found) {
    if (auto* form = dynamic_cast<TForm*>(TWinControl::FromHandle(window))) {
        reinterpret_cast<std::vector<TForm*>*>(found)->push_back(form);
    }
    return TRUE;
}

} // namespace

// Works down through the nested controls, so buttons inside panels and boxes are reached too; the
// parent itself is left as it is.
void SetButtonsFlat(TWinControl& parent, bool flat) {
    for (const auto& child : parent.Controls()) {
        // A bitmap button draws itself, and so its flat look too.
        if (auto* bitmapButton = dynamic_cast<TBitBtn*>(child.get())) {
            bitmapButton->SetFlat(flat);
        } else if (auto* button = dynamic_cast<TButton*>(child.get())) {
            button->SetFlat(flat);
        } else if (auto* box = dynamic_cast<TCheckBox*>(child.get())) {
            box->SetFlat(flat);
        }
        // Stands apart from the chain above so that a child is searched for its own children
        // whether or not it was a button.
        if (auto* windowed = dynamic_cast<TWinControl*>(child.get())) {
            SetButtonsFlat(*windowed, flat);
        }
    }
}

// Reaches the control and its direct children, not deeper ones. The comparisons spare needless
// changes, as this runs on each mouse move; the last call shows the cursor at once instead of at
// the next move.
void SetCursorAll(TWinControl& control, TCursor cursor) {
    if (control.Cursor() != cursor) {
        control.SetCursor(cursor);
    }
    for (const auto& child : control.Controls()) {
        if (child->Cursor() != cursor) {
            child->SetCursor(cursor);
        }
    }
    ::SetCursor(cursor == Cursors::Default ? LoadCursorW(nullptr, IDC_ARROW) : Application().CursorHandle(cursor));
}

// Keeps the contents from leaving a gap above or below. With a panel of 300 and contents of 500
// the lowest top is -200: -250 becomes -200, -120 stays, and 30 becomes 0. The contents must be
// taller than the panel, which PanelMainHelperMouseMove checks first.
int DraggedContentsTop(int top, int panelHeight, int contentsHeight) {
    if (top >= 0) {
        return 0;
    }
    return std::max(top, panelHeight - contentsHeight);
}

// The handlers capture this, so the object must stay at its address for as long as the window can
// call them.
TOptionsPanel::TOptionsPanel(TMainParts& parts) : parts_(parts) {
    ShowNotice = [](HWND owner, const char* text, const char* caption, UINT flags) {
        MessageBoxA(owner, text, caption, flags);
    };
    TMainWindow& window = parts_.Window;
    // The drag out of the list has the first part of these moves.
    Chain(window.OnMouseMove, [this](TControl&, TShiftState shift, int x, int) { FormMouseMove(shift, x); });
    Chain(window.FolderListView().OnMouseMove,
          [this](TControl&, TShiftState shift, int x, int) { FormMouseMove(shift, x); });
    Box(L"CheckBoxAlways").OnClick = [this](TControl&) { CheckBoxAlwaysClick(); };
    Chain(Named<TEdit>(window, L"EditHoverTime").OnExit, [this](TControl&) { EditHoverTimeExit(); });
    Box(L"CheckBoxTitleBar").OnClick = [this](TControl&) { CheckBoxTitleBarClick(); };
    Box(L"CheckBoxFlatButtons").OnClick = [this](TControl&) { CheckBoxFlatButtonsClick(); };
    Chain(Box(L"CheckBoxFixAbs").OnClick, [this](TControl&) { CheckBoxFlatButtonsClick(); });
    Box(L"CheckBoxDenyMI").OnClick = [this](TControl&) { CheckBoxDenyMIClick(); };
    Box(L"CheckBoxHideEmpty").OnClick = [this](TControl&) { CheckBoxHideEmptyClick(); };
    Box(L"CheckBoxMethod").OnClick = [this](TControl&) { CheckBoxMethodClick(); };
    Box(L"CheckBoxRenderThumb").OnClick = [this](TControl&) { CheckBoxRenderThumbClick(); };
    for (const wchar_t* name : {L"RadioButtonThumbnails", L"RadioButtonRendered"}) {
        Chain(Named<TRadioButton>(window, name).OnMouseUp,
              [this](TControl&, TMouseButton button, TShiftState, int, int) { RadioButtonThumbnailsMouseUp(button); });
    }
    Chain(Box(L"CheckBoxHQicons").OnMouseUp,
          [this](TControl&, TMouseButton button, TShiftState, int, int) { CheckBoxHQiconsMouseUp(button); });
    // The contents, and two controls on them that take no clicks of their own, drag the contents.
    TPanel& helper = window.PanelMainHelper();
    for (TControl* grip :
         {static_cast<TControl*>(&helper), window.FindControl(L"PaintBoxArc"), window.FindControl(L"LabelMy")}) {
        // FindControl may return null for the two named controls; the contents can then still be
        // dragged by the other grips.
        if (grip == nullptr) {
            continue;
        }
        Chain(grip->OnMouseDown, [this](TControl&, TMouseButton button, TShiftState, int, int) {
            PanelMainHelperMouseDown(button, PointerScreenY());
        });
        Chain(grip->OnMouseMove,
              [this](TControl&, TShiftState shift, int, int) { PanelMainHelperMouseMove(shift, PointerScreenY()); });
        Chain(grip->OnMouseUp,
              [this](TControl&, TMouseButton button, TShiftState, int, int) { PanelMainHelperMouseUp(button); });
    }
    // Brings CheckBoxHide in line with CheckBoxAlways before the first click.
    CheckBoxAlwaysClick();
}

void TOptionsPanel::PanelMainHelperMouseDown(TMouseButton button, int screenY) {
    if (button != TMouseButton::Left) {
        return;
    }
    TPanel& helper = parts_.Window.PanelMainHelper();
    SetCursorAll(helper, DragHandCursor);
    // The pointer's distance from the top of the contents, constant during a drag. Pressing at 400
    // with the top at -50 gives 450; moving to 380 then asks for a top of -70.
    grabY_ = screenY - helper.Top();
    dragging_ = true;
}

// The cursor tells what is possible: the default one when everything fits, the open hand when the
// contents can be dragged, the closed one during a drag.
void TOptionsPanel::PanelMainHelperMouseMove(TShiftState shift, int screenY) {
    TPanel& helper = parts_.Window.PanelMainHelper();
    const int panelHeight = parts_.Window.PanelMain().Height();
    if (helper.Height() <= panelHeight) {
        SetCursorAll(helper, Cursors::Default);
        return;
    }
    if (!dragging_) {
        SetCursorAll(helper, OpenHandCursor);
        return;
    }
    // Moves without the left button leave the contents in place, even if its release never arrived
    // here.
    if (!shift.Has(TShiftState::Left)) {
        return;
    }
    const int top = screenY - grabY_;
    if (top != helper.Top()) {
        helper.SetTop(DraggedContentsTop(top, panelHeight, helper.Height()));
    }
}

// The closed hand stays until the next mouse move, which sets the open one.
void TOptionsPanel::PanelMainHelperMouseUp(TMouseButton button) {
    if (button == TMouseButton::Left) {
        dragging_ = false;
    }
}

TCheckBox& TOptionsPanel::Box(const wchar_t* name) const {
    return Named<TCheckBox>(parts_.Window, name);
}

// The panel's Enabled state stands for being out. While it is out, a move over the window or the
// list hides it if CheckBoxHide is checked and CheckBoxAlways is not.
void TOptionsPanel::FormMouseMove(TShiftState shift, int x) {
    if (parts_.Window.PanelMain().Enabled()) {
        if (Box(L"CheckBoxHide").Checked() && !Box(L"CheckBoxAlways").Checked() && parts_.Input != nullptr) {
            parts_.Input->ButtonHideClick();
        }
        return;
    }
    // The whole state is compared, so the right button or Ctrl counts only on its own.
    const bool pulling = shift == TShiftState::Right || shift == TShiftState::Ctrl;
    // With a list 600 wide, the pull starts at x = 581.
    if (pulling && x > parts_.Window.FolderListView().ClientWidth() - ShowEdge && parts_.Input != nullptr) {
        parts_.Input->ButtonShowClick();
    }
}

void TOptionsPanel::CheckBoxAlwaysClick() {
    // Only the enabled state changes; the check mark of CheckBoxHide is kept for when
    // CheckBoxAlways is cleared.
    Box(L"CheckBoxHide").SetEnabled(!Box(L"CheckBoxAlways").Checked());
}

void TOptionsPanel::EditHoverTimeExit() {
    // Leaving the box applies its text exactly as Enter in it does.
    TEdit& edit = Named<TEdit>(parts_.Window, L"EditHoverTime");
    if (edit.OnKeyDown) {
        WORD key = VK_RETURN;
        edit.OnKeyDown(edit, key, TShiftState::None);
    }
}

void TOptionsPanel::CheckBoxTitleBarClick() {
    parts_.Window.UpdateMainCaption();
}

void TOptionsPanel::CheckBoxFlatButtonsClick() {
    if (!parts_.State.FormReady) {
        return;
    }
    const bool flat = Box(L"CheckBoxFlatButtons").Checked();
    // The group boxes are set here because SetButtonsFlat changes only buttons and check boxes.
    for (const auto& child : parts_.Window.PanelMainHelper().Controls()) {
        if (auto* group = dynamic_cast<TGroupBoxEx*>(child.get())) {
            group->SetFlat(flat);
        }
    }
    // Every window of the program, in the order in which they stand on the screen.
    std::vector<TForm*> forms;
    // The call returns only after the last callback, so passing the address of the local vector is
    // sound. It finds top-level windows of the calling thread, which must therefore be the one
    // that owns the forms.
    EnumThreadWindows(GetCurrentThreadId(), CollectForm, reinterpret_cast<LPARAM>(&forms));
    for (TForm* form : forms) {
        SetButtonsFlat(*form, flat);
    }
}

void TOptionsPanel::CheckBoxDenyMIClick() {
    // The setting is stored with the others and takes effect at the next start.
    const HWND owner = ErrorBoxOwner.load();
    if (parts_.State.FormReady && owner != nullptr) {
        ShowNotice(owner, "Please exit and restart Candorix in order to change settings.", "Candorix 3.6   ",
                   MB_ICONINFORMATION);
    }
}

void TOptionsPanel::CheckBoxHideEmptyClick() {
    if (parts_.State.FormReady && parts_.Navigation != nullptr) {
        parts_.Navigation->ButtonRefreshClick();
    }
}

// Checked turns on both double buffering and the list's method, grayed only the method, unchecked
// neither. There is no wait for FormReady, so a change made during start-up counts too.
void TOptionsPanel::CheckBoxMethodClick() {
    // Grayed keeps the thumbnails' cache but paints the list directly.
    const TCheckState state = Box(L"CheckBoxMethod").State();
    parts_.Window.FolderListView().DoubleBuffered = state == TCheckState::Checked;
    parts_.State.List.SetMethod(state != TCheckState::Unchecked);
}

// A right click steps the caption lines, but not in the plain list view. The count changes first,
// because the spacing and the repaint depend on it.
void TOptionsPanel::RadioButtonThumbnailsMouseUp(TMouseButton button) {
    if (button != TMouseButton::Right || Named<TRadioButton>(parts_.Window, L"RadioButtonList").Checked()) {
        return;
    }
    parts_.State.List.NextCaptionLines();
    if (parts_.Thumbnails != nullptr) {
        parts_.Thumbnails->UpdateCaptionSpacing();
    }
    parts_.Window.FolderListView().Invalidate();
}

void TOptionsPanel::CheckBoxHQiconsMouseUp(TMouseButton button) {
    if (button != TMouseButton::Right) {
        return;
    }
    TadvTrackbar& slider = parts_.Window.TrackBarDegree();
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    // Switches between two colours: the window colour becomes the button face, and any other
    // colour becomes the window colour.
    slider.SetColor(slider.Color() == window ? GetSysColor(COLOR_BTNFACE) : window);
}

// The rendered thumbnails are dropped in every view, so none made under the old setting turns up
// later; the repaint is needed only while they are on show.
void TOptionsPanel::CheckBoxRenderThumbClick() {
    parts_.State.List.InvalidateThumbs(TThumbKind::Rendered, false);
    if (Named<TRadioButton>(parts_.Window, L"RadioButtonRendered").Checked()) {
        parts_.Window.FolderListView().Invalidate();
    }
}
