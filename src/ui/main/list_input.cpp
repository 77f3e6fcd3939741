/*
 * Turns keyboard, mouse, wheel and option-box events of the main window into menu commands,
 * navigation, list styles and panel moves. The constructor hooks handlers onto controls looked up
 * by name, subclasses the native list for its context menu and installs a message hook of the
 * thread for the wheel; the destructor takes the hook and the subclass away. Handlers keep little
 * state of their own and reach the menu, navigation and server link through the shared parts. The
 * file list's Tag is the dividing line throughout: rows below it are folders, rows from it on are
 * files.
 */
#include "ui/main/list_input.h"

#include "controls/slider.h"
#include "core/win/shared_state.h"
#include "core/win/system_messages.h"
#include "toolkit/application.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/edit.h"
#include "toolkit/list_view.h"
#include "toolkit/list_view_update.h"
#include "toolkit/panel.h"
#include "toolkit/popup_menu.h"
#include "toolkit/radio_button.h"
#include "toolkit/speed_button.h"
#include "toolkit/splitter.h"
#include "toolkit/tree_view.h"
#include "ui/main/context_menu.h"
#include "ui/main/folder_navigation.h"
#include "ui/main/main_window.h"
#include "ui/main/server_link.h"

#include <commctrl.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The panel's width when fully shown. The slide in ButtonShowClick stops short of it and the exact
// width is set afterwards.
constexpr int OptionsPanelWidth = 144;
// The system tells subclasses apart by procedure and id together, so setting and removing must use
// the same pair.
constexpr UINT_PTR ListSubclassId = 0x4C49;

// The "List View" boxes, the list view's extended style each sets, and each one's click.
struct TLookBox {
    const wchar_t* Name;
    DWORD Style;
    void (TListInput::*Click)();
};
// This table drives both the wiring in the constructor and the styles in ApplyListLook. A new
// style here must also join the mask there, or the list ignores it.
constexpr TLookBox LookBoxes[] = {
    {L"CheckBoxFlat", LVS_EX_FLATSB, &TListInput::CheckBoxFlatClick},
    {L"CheckBoxLHotTrack", LVS_EX_TRACKSELECT, &TListInput::CheckBoxLHotTrackClick},
    {L"CheckBoxHandPont", LVS_EX_ONECLICKACTIVATE, &TListInput::CheckBoxHandPontClick},
    {L"CheckBoxUnderlineHot", LVS_EX_UNDERLINEHOT, &TListInput::CheckBoxUnderlineHotClick},
    {L"CheckBoxUnderlineCold", LVS_EX_UNDERLINECOLD, &TListInput::CheckBoxUnderlineColdClick},
};

// Ctrl with these keys runs the menu item of that name.
struct TCtrlKey {
    // A virtual key code; for letters and digits it equals the upper-case ASCII character, so 'P'
    // matches the key whatever the case typed.
    WORD Key;
    const wchar_t* Item;
};
// Searched only when Ctrl is the sole modifier, and after F, D, A and Return have been dealt with,
// so an entry for one of those would never be reached.
constexpr TCtrlKey CtrlKeys[] = {
    {'P', L"Print"},
    {'R', L"Render"},
    {'S', L"SaveBitmap"},
    {'C', L"miCopytoClipboard"},
    {'E', L"Explore1"},
    {'O', L"ShowOptionsPanel"},
    {'1', L"List1"},
    {'2', L"Thumbnails1"},
    {'3', L"RenderedPreview1"},
    {VK_F1, L"Filename1"},
    {VK_F2, L"Test1"},
    {VK_F3, L"Manufacturer1"},
    {VK_F4, L"Luminaire1"},
    {VK_F5, L"Luminairecatalog1"},
    {VK_F6, L"Lamp1"},
    {VK_F7, L"Lampcatalog1"},
    {VK_F9, L"Sort1"},
};

// Splitter1 keeps the diagram panel above this height and this much of the window below it.
constexpr int DiagramMinHeight = 150;
constexpr int DiagramRoomLeft = 90;

// The windows whose wheel messages the hook hands on; one per main window of the thread.
std::vector<TListInput*> WheelTargets;

// A box that the window lacks counts as unchecked.
bool IsChecked(const TMainWindow& window, const wchar_t* name) {
    const auto* box = window.Find<TCheckBox>(name);
    return box != nullptr && box->Checked();
}

// Puts one memory block on the clipboard, which then owns it.
void CopyToClipboardW(UINT format, const void* data, std::size_t size) {
    // The clipboard takes only movable global memory. The size is in bytes and must include a
    // text's terminating zero.
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    if (block == nullptr) {
        return;
    }
    void* target = GlobalLock(block);
    if (target == nullptr) {
        GlobalFree(block);
        return;
    }
    std::memcpy(target, data, size);
    // The clipboard has to be emptied before the new data goes in, and the caller must already
    // have opened it.
    EmptyClipboard();
    const bool handed = SetClipboardData(format, block) != nullptr;
    GlobalUnlock(block);
    // A refused block still belongs to this function. An accepted one belongs to the system and
    // must not be freed here.
    if (!handed) {
        GlobalFree(block);
    }
}

} // namespace

// Strips blanks and the sign, then parses and rounds the magnitude and puts the sign back last.
// For example, "  -2.346" becomes 2.346, then 235 hundredths, and returns -2.35.
std::optional<double> ParseRounded(std::wstring_view text) {
    while (!text.empty() && (text.front() == L' ' || text.front() == L'\t')) {
        text.remove_prefix(1);
    }
    std::string narrow;
    for (const wchar_t c : text) {
        // Refused before the cast to char, which could otherwise turn a wide character into an
        // unrelated digit.
        if (c > 0x7F) {
            return std::nullopt;
        }
        narrow += static_cast<char>(c);
    }
    std::string_view digits = narrow;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // from_chars takes no sign of its own here, so "--1" and "+-1" are refused.
    if (digits.empty() || digits.front() == '+' || digits.front() == '-') {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end check refuses trailing text: "1,5" stops at the comma and "12a" at the letter. The
    // finite check is needed because from_chars accepts "inf" and "nan".
    if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    // In the default rounding mode halves go to the even neighbour: 0.125 gives 12.5, then 12, and
    // so 0.12.
    value = std::nearbyint(value * 100) / 100;
    return negative ? -value : value;
}

// Backspace and the other control characters lie below "9" and pass. The minus is checked for
// number, not for place, so "1-5" can be typed; ParseRounded refuses it when Return is pressed.
bool HoverTimeKeeps(wchar_t key, std::wstring_view text) {
    if (key > L'9') {
        return false;
    }
    return key != L'-' || text.find(L'-') == std::wstring_view::npos;
}

// Controls found by name are optional: one that is missing is skipped and its events stay unwired.
// The list's native window must exist by now, since the subclass and the look are applied to its
// handle.
TListInput::TListInput(TMainParts& parts) : parts_(parts) {
    TMainWindow& window = parts_.Window;
    TListView& list = window.FolderListView();
    list.OnKeyDown = [this](TControl&, WORD& key, TShiftState shift) { FolderListViewKeyDown(key, shift); };
    list.OnKeyUp = [this](TControl&, WORD& key, TShiftState shift) { FolderListViewKeyUp(key, shift); };
    // The native list swallows its own right-button release in its drag test and tells it by WM_CONTEXTMENU, which
    // also follows a release that it lets through; that message alone opens the menu.
    SetWindowSubclass(list.Handle(), ListSubclassProc, ListSubclassId, reinterpret_cast<DWORD_PTR>(this));
    list.OnDblClick = [this](TControl&) { FolderListViewDblClick(); };
    list.OnChanging = [this](TListView&, int, bool& allow) { FolderListViewChanging(allow); };

    for (const TLookBox& box : LookBoxes) {
        if (TControl* control = window.FindControl(box.Name)) {
            control->OnClick = [this, click = box.Click](TControl&) { (this->*click)(); };
        }
    }
    if (TControl* radio = window.FindControl(L"RadioButtonL9X")) {
        radio->OnClick = [this](TControl&) { RadioButtonL9XClick(); };
    }
    if (TControl* radio = window.FindControl(L"RadioButtonLXP")) {
        radio->OnClick = [this](TControl&) { RadioButtonLXPClick(); };
    }
    if (auto* edit = window.Find<TEdit>(L"EditHoverTime")) {
        edit->OnKeyPress = [this](TControl&, wchar_t& key) { EditHoverTimeKeyPress(key); };
        edit->OnKeyDown = [this](TControl&, WORD& key, TShiftState) { EditHoverTimeKeyDown(key); };
    }
    if (TControl* messages = window.FindControl(L"CheckBoxMessages")) {
        messages->OnClick = [this](TControl&) { CheckBoxMessagesClick(); };
    }
    if (TControl* hide = window.FindControl(L"SpeedButtonHide")) {
        hide->OnClick = [this](TControl&) { SpeedButtonHideClick(); };
    }
    window.PanelMain().OnExit = [this](TControl&) { PanelMainExit(); };
    if (TControl* box = window.FindControl(L"CheckBoxDblClick")) {
        box->OnClick = [this](TControl&) { CheckBoxDblClickClick(); };
    }
    if (auto* action = window.Find<TComboBox>(L"ComboBoxDblClick")) {
        action->OnChange = [this](TControl&) { ComboBoxDblClickChange(); };
    }
    if (auto* splitter = window.Find<TSplitter>(L"Splitter")) {
        splitter->OnCanResize = [this](TSplitter&, int& size, bool& accept) { SplitterCanResize(size, accept); };
    }
    if (auto* splitter = window.Find<TSplitter>(L"Splitter1")) {
        splitter->OnCanResize = [this](TSplitter&, int& size, bool& accept) { Splitter1CanResize(size, accept); };
    }
    if (auto* splitter = window.Find<TSplitter>(L"Splitter2")) {
        splitter->OnCanResize = [this](TSplitter&, int& size, bool& accept) { Splitter2CanResize(size, accept); };
    }
    Chain(window.OnResize, [this](TControl&) { FormResize(); });
    // The native list scrolls on the wheel and hands nothing on, so the window's wheel is taken from the queue.
    WheelTargets.push_back(this);
    // Without a module and with this thread's id, the hook sees only messages that this thread
    // takes from its own queue.
    wheelHook_ = SetWindowsHookExW(WH_GETMESSAGE, WheelHookProc, nullptr, GetCurrentThreadId());
    // Runs last so that the boxes' starting states reach the list without waiting for a first
    // click.
    ApplyListLook();
}

// The entry in WheelTargets has to go along with the hook, because the hook of another instance
// walks the same vector and would call into a destroyed object.
TListInput::~TListInput() {
    if (wheelHook_ != nullptr) {
        UnhookWindowsHookEx(wheelHook_);
    }
    std::erase(WheelTargets, this);
    // The list's handle is asked for here, so the main window must still be there when this object
    // is destroyed.
    RemoveWindowSubclass(parts_.Window.FolderListView().Handle(), ListSubclassProc, ListSubclassId);
}

LRESULT CALLBACK TListInput::ListSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                              DWORD_PTR data) {
    // A menu asked for from the keyboard comes with no position; the menu key is the key handler's.
    if (message == WM_CONTEXTMENU && lParam != -1) {
        // An exception must not travel through the system's window procedure calls, so it ends
        // here and goes to the application's handler.
        try {
            reinterpret_cast<TListInput*>(data)->FolderListViewMouseUp(TMouseButton::Right);
        } catch (...) {
            Application().HandleException();
        }
        // The message ends here. Handing it to the default procedure would pass it on to the
        // parent window as a second request for a menu.
        return 0;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK TListInput::WheelHookProc(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    // A message that is merely peeked at comes through the hook again when it is removed. Acting
    // on the removal alone gives one step for one turn.
    if (code == HC_ACTION && wParam == PM_REMOVE && message->message == WM_MOUSEWHEEL) {
        try {
            for (TListInput* input : WheelTargets) {
                const HWND form = input->parts_.Window.Handle();
                // The slider steps on its own wheel; a second step here would skip a plane.
                if (message->hwnd == input->parts_.Window.TrackBarDegree().Handle()) {
                    break;
                }
                // Wheel messages go to the focused control, so the form itself and any window
                // nested in it count as a hit.
                if (message->hwnd == form || IsChild(form, message->hwnd)) {
                    input->FormMouseWheel(MouseShiftState(GET_KEYSTATE_WPARAM(message->wParam)),
                                          GET_WHEEL_DELTA_WPARAM(message->wParam));
                    break;
                }
            }
        } catch (...) {
            Application().HandleException();
        }
    }
    // The message is not altered, so the control that it was posted to still receives it after the
    // slider has stepped.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Only the sign of the turn counts: a delta of -240 steps once, as -120 does, and zero does
// nothing.
void TListInput::FormMouseWheel(TShiftState shift, int delta) {
    if (delta < 0) {
        FormMouseWheelDown(shift);
    } else if (delta > 0) {
        FormMouseWheelUp(shift);
    }
}

// Turning down raises the slider's position by one. The modifiers must equal Ctrl, so Ctrl with
// Shift does nothing, and at the maximum the position stays.
void TListInput::FormMouseWheelDown(TShiftState shift) {
    TadvTrackbar& slider = parts_.Window.TrackBarDegree();
    if (slider.Enabled() && shift == TShiftState::Ctrl && slider.Position() < slider.Max()) {
        slider.SetPosition(slider.Position() + 1);
    }
}

// The mirror of the downward turn: the position falls by one and stops at the minimum.
void TListInput::FormMouseWheelUp(TShiftState shift) {
    TadvTrackbar& slider = parts_.Window.TrackBarDegree();
    if (slider.Enabled() && shift == TShiftState::Ctrl && slider.Position() > slider.Min()) {
        slider.SetPosition(slider.Position() - 1);
    }
}

// Works through the modifiers in a fixed order: Ctrl alone, Ctrl+A with further modifiers, Delete,
// no modifier, then Alt alone. Setting the key to zero marks it as used, which keeps the native
// list from acting on it as well.
void TListInput::FolderListViewKeyDown(WORD& key, TShiftState shift) {
    TMainWindow& window = parts_.Window;
    TListMenu& menu = *parts_.Menu;
    TListView& list = window.FolderListView();
    if (shift == TShiftState::Ctrl) {
        if (key == 'F' || key == 'D') {
            // Both keys press a toggle button rather than change the state directly, so button and
            // view stay in step. With the button disabled or missing, the key is still used up.
            auto* button = window.Find<TSpeedButton>(key == 'F' ? L"SpeedButtonFit" : L"SpeedButtonOrtho");
            if (button != nullptr && button->Enabled()) {
                // A toggle button's click turns it over and runs its handler.
                button->Click();
            }
            key = 0;
            return;
        }
        if (key == 'A') {
            SelectAllFiles();
            key = 0;
            return;
        }
        if (key == VK_RETURN) {
            const int row = list.ItemIndex();
            // A folder row, or no row at all, opens nothing, yet the key is used up all the same.
            if (row >= 0 && row >= static_cast<int>(list.Tag)) {
                menu.ClickItem(L"OpenNotepad1");
            }
            key = 0;
            return;
        }
        // A Ctrl combination that is not in the table falls through to the tests below; this is
        // how Ctrl+Delete still reaches the delete command.
        for (const TCtrlKey& entry : CtrlKeys) {
            if (entry.Key == key) {
                menu.ClickItem(entry.Item);
                key = 0;
                return;
            }
        }
    } else if (key == 'A' && shift.Has(TShiftState::Ctrl)) {
        // The native list would select every row, folders too.
        key = 0;
        return;
    }
    // No modifier is tested here, so Delete acts the same with Shift, Ctrl or Alt held.
    if (key == VK_DELETE) {
        menu.ClickItem(L"Delete1");
        key = 0;
        return;
    }
    if (shift == TShiftState::None) {
        if (key == VK_BACK) {
            TTreeView& tree = window.FolderTreeView();
            // Going up a folder is done by selecting the parent node in the tree. On a top node
            // nothing is selected, but the key is used up.
            if (TTreeNode* node = tree.Selected(); node != nullptr && node->Parent() != nullptr) {
                tree.SetSelected(node->Parent());
            }
            key = 0;
        } else if (key == VK_RETURN) {
            FolderListViewDblClick();
            key = 0;
        }
        return;
    }
    if (shift == TShiftState::Alt) {
        parts_.Navigation->HistoryKey(key);
    }
}

// Plain F5 refreshes on release, while Ctrl+F5 is a different command that the key-down table
// runs. The menu key opens the menu from here because the subclass lets keyboard requests pass.
void TListInput::FolderListViewKeyUp(WORD& key, TShiftState shift) {
    if (key == VK_F5 && shift == TShiftState::None) {
        parts_.Menu->ClickItem(L"Refresh");
        key = 0;
    } else if (key == VK_APPS) {
        const TListView& list = parts_.Window.FolderListView();
        POINT point{0, 0};
        if (const int row = list.ItemIndex(); row >= 0) {
            // The menu opens at the middle of the focused row's icon: an icon from 10 to 26 across
            // and 40 to 56 down gives 18, 48. With no focused row it opens at the list's top left
            // corner.
            const RECT icon = list.ItemRect(row, LVIR_ICON);
            point = {(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
        }
        ClientToScreen(list.Handle(), &point);
        key = 0;
        parts_.Menu->Popup(point.x, point.y);
    }
}

void TListInput::FolderListViewMouseUp(TMouseButton button) {
    if (button != TMouseButton::Right) {
        return;
    }
    POINT point{};
    GetCursorPos(&point);
    parts_.Menu->Popup(point.x, point.y);
}

// Also run by Return. The order of the tests decides: folder rows open whatever the options say,
// file rows need the "CheckBoxDblClick" box, and server mode comes before the chosen action.
void TListInput::FolderListViewDblClick() {
    const TListView& list = parts_.Window.FolderListView();
    const int row = list.ItemIndex();
    if (row < 0) {
        // With no row under the click there is no current file either, so the copy command would
        // then put an empty text on the clipboard.
        parts_.State.CurrentFilePath.clear();
        return;
    }
    if (row < static_cast<int>(list.Tag)) {
        parts_.Navigation->OpenListFolderRow();
        return;
    }
    if (!IsChecked(parts_.Window, L"CheckBoxDblClick")) {
        return;
    }
    if (TiesServer.ServerMode) {
        // In server mode the file goes to the 3ds Max helper.
        if (parts_.ServerLink != nullptr) {
            parts_.ServerLink->HandFileToHelper();
        }
        return;
    }
    RunDoubleClickAction();
}

// The cases must match the index pairs in CheckBoxDblClickClick, which marks the same commands as
// the menu's default. A missing box or no choice gives -1 and runs nothing.
void TListInput::RunDoubleClickAction() {
    const auto* action = parts_.Window.Find<TComboBox>(L"ComboBoxDblClick");
    switch (action == nullptr ? -1 : action->ItemIndex()) {
    case 0:
        parts_.Menu->ClickItem(L"Open1");
        break;
    case 1:
        parts_.Menu->ClickItem(L"OpenNotepad1");
        break;
    default:
        break;
    }
}

// Starts at the first file row, so with a Tag of 3 and ten rows it selects rows 3 to 9. Folder
// rows that were selected before stay as they are.
void TListInput::SelectAllFiles() {
    TListView& list = parts_.Window.FolderListView();
    {
        // The inner block ends the update before the list takes the focus.
        const TListUpdate update(list);
        const int count = list.ItemCount();
        for (int row = static_cast<int>(list.Tag); row < count; ++row) {
            list.SetSelected(row, true);
        }
    }
    list.SetFocus();
}

// Copies the current file's path. When another program holds the clipboard, opening it fails and
// nothing is copied.
void TListInput::miCopytoClipboardClick() {
    if (!OpenClipboard(Application().Handle())) {
        return;
    }
    const std::wstring& path = parts_.State.CurrentFilePath;
    // One character more than the path is copied, because this format is read up to a terminating
    // zero: a path of 10 characters takes 22 bytes.
    CopyToClipboardW(CF_UNICODETEXT, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    CloseClipboard();
}

void TListInput::ShowOptionsPanelClick() {
    TMainWindow& window = parts_.Window;
    if (window.PanelMain().Visible()) {
        ButtonHideClick();
        return;
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    // Puts the pointer over the middle of the helper strip at the window's right edge, keeping its
    // height. A window at 100 that is 800 wide with a strip of 20 gives 890.
    SetCursorPos(window.Left() + window.Width() - window.PanelMainHelper().Width() / 2, cursor.y);
    ButtonShowClick();
}

void TListInput::ButtonShowClick() {
    TMainWindow& window = parts_.Window;
    TPanel& panel = window.PanelMain();
    panel.SetVisible(true);
    // The panel slides in by halving steps: from nothing, 90 and 135 wide, then whole.
    for (int step = 90;;) {
        const int width = panel.Width() + step;
        if (width >= OptionsPanelWidth - 1) {
            break;
        }
        panel.SetWidth(width);
        // The lower limit of one keeps the loop moving, since halving alone would reach zero and
        // never finish.
        step = std::max(step / 2, 1);
        panel.Repaint();
    }
    // Taken before the panel gets the focus; afterwards it would name the panel itself, and hiding
    // could not return the focus to where it was.
    panelReturnFocus_ = window.ActiveControl();
    panel.SetWidth(OptionsPanelWidth);
    // Hiding leaves the panel disabled, and a disabled window cannot take the focus, so enabling
    // comes first.
    panel.SetEnabled(true);
    panel.SetFocus();
}

void TListInput::ButtonHideClick() {
    TMainWindow& window = parts_.Window;
    TPanel& panel = window.PanelMain();
    // The focus goes back before the panel is disabled, and only to a control that can take it at
    // this moment.
    if (panelReturnFocus_ != nullptr && panelReturnFocus_->CanFocus()) {
        window.SetActiveControl(panelReturnFocus_);
    }
    panel.SetEnabled(false);
    // And out by doubling steps: 136, 120, 88 and 24 wide from whole.
    for (int step = 8;;) {
        // With the panel already at zero width the first step ends the loop, so hiding twice does
        // no harm.
        const int width = panel.Width() - step;
        if (width < 1) {
            break;
        }
        panel.SetWidth(width);
        step *= 2;
        panel.Repaint();
    }
    panel.SetWidth(0);
    panel.SetVisible(false);
}

// Leaving the panel hides it unless "CheckBoxAlways" keeps it open.
void TListInput::PanelMainExit() {
    if (!IsChecked(parts_.Window, L"CheckBoxAlways")) {
        ButtonHideClick();
    }
}

void TListInput::ComboBoxDblClickChange() {
    CheckBoxDblClickClick();
}

void TListInput::FolderListViewChanging(bool& allow) {
    ThreadHelper.FreeAll();
    allow = true;
}

void TListInput::SpeedButtonHideClick() {
    ButtonHideClick();
}

// The list is restyled on every call, but the radios are left alone while a preset is being
// applied: the boxes then hold a mix of old and new states that could match the wrong preset.
void TListInput::LookBoxClick(bool inPresets) {
    ApplyListLook();
    if (inPresets && !applyingPreset_) {
        parts_.Navigation->SyncPresetRadios();
    }
}

// Every look box but the flat scroll bars takes part in the presets.
void TListInput::CheckBoxFlatClick() {
    LookBoxClick(false);
}

void TListInput::CheckBoxLHotTrackClick() {
    LookBoxClick(true);
}

void TListInput::CheckBoxHandPontClick() {
    LookBoxClick(true);
}

void TListInput::CheckBoxUnderlineHotClick() {
    LookBoxClick(true);
}

void TListInput::CheckBoxUnderlineColdClick() {
    LookBoxClick(true);
}

// This preset clears the four boxes it covers; the flat scroll bar box is not among them.
void TListInput::RadioButtonL9XClick() {
    ApplyLookPreset(false, false, false, false);
}

// Hand pointer and hot underline on, the other two off, which gives the list one-click activation
// with underlining under the pointer.
void TListInput::RadioButtonLXPClick() {
    ApplyLookPreset(true, true, false, false);
}

// Builds the styles afresh from the boxes, so it can be called at any time and in any order with
// the clicks.
void TListInput::ApplyListLook() {
    TMainWindow& window = parts_.Window;
    const HWND list = window.FolderListView().Handle();
    DWORD styles = 0;
    for (const TLookBox& box : LookBoxes) {
        styles |= IsChecked(window, box.Name) ? box.Style : 0;
    }
    // Underlining needs an activation style; without the hand pointer it is two clicks.
    if ((styles & LVS_EX_ONECLICKACTIVATE) == 0 && (styles & (LVS_EX_UNDERLINEHOT | LVS_EX_UNDERLINECOLD)) != 0) {
        styles |= LVS_EX_TWOCLICKACTIVATE;
    }
    // Bits in the mask but not in the styles are cleared, which is how an unchecked box takes
    // effect. Extended styles outside the mask stay untouched.
    constexpr DWORD mask = LVS_EX_FLATSB | LVS_EX_TRACKSELECT | LVS_EX_ONECLICKACTIVATE | LVS_EX_TWOCLICKACTIVATE |
                           LVS_EX_UNDERLINEHOT | LVS_EX_UNDERLINECOLD;
    ListView_SetExtendedListViewStyleEx(list, mask, styles);
    // The hover time matters only with hot tracking, so its edit box follows that box.
    if (TControl* hover = window.FindControl(L"EditHoverTime")) {
        hover->SetEnabled(IsChecked(window, L"CheckBoxLHotTrack"));
    }
}

void TListInput::ApplyLookPreset(bool handPoint, bool underlineHot, bool underlineCold, bool hotTrack) {
    {
        // The flag covers just this block. It has to be down again before the radios are matched
        // to the finished set of boxes.
        const TFlagScope applying(applyingPreset_, true);
        const std::pair<const wchar_t*, bool> boxes[] = {{L"CheckBoxHandPont", handPoint},
                                                         {L"CheckBoxUnderlineHot", underlineHot},
                                                         {L"CheckBoxUnderlineCold", underlineCold},
                                                         {L"CheckBoxLHotTrack", hotTrack}};
        for (const auto& [name, checked] : boxes) {
            if (auto* box = parts_.Window.Find<TCheckBox>(name)) {
                box->SetChecked(checked);
            }
        }
    }
    parts_.Navigation->SyncPresetRadios();
}

void TListInput::EditHoverTimeKeyPress(wchar_t& key) {
    const auto* edit = parts_.Window.Find<TEdit>(L"EditHoverTime");
    if (edit != nullptr && !HoverTimeKeeps(key, edit->Text())) {
        // A zero key drops the character before it reaches the text.
        key = 0;
    }
}

void TListInput::EditHoverTimeKeyDown(WORD& key) {
    auto* edit = parts_.Window.Find<TEdit>(L"EditHoverTime");
    if (key != VK_RETURN || edit == nullptr) {
        return;
    }
    const HWND list = parts_.Window.FolderListView().Handle();
    // A text that is not a number leaves the hover time as it was, and the box shows it again.
    if (const std::optional<double> value = ParseRounded(edit->Text())) {
        // The value is rounded to a whole number, so "399.6" sets 400. Going through int keeps
        // "-1" defined as the all-ones value, which the list takes as its default hover time.
        ListView_SetHoverTime(list, static_cast<DWORD>(static_cast<int>(std::nearbyint(*value))));
    }
    // The box shows what the list reports, not what was typed; the signed conversion shows the
    // default as -1.
    edit->SetText(std::to_wstring(static_cast<int>(ListView_GetHoverTime(list))));
    edit->SelectAll();
}

// Sets the option and the error box's owner together. The list passes read the box itself, not
// this option.
void TListInput::CheckBoxMessagesClick() {
    const bool checked = IsChecked(parts_.Window, L"CheckBoxMessages");
    parts_.State.Options.ShowMessages = checked;
    ErrorBoxOwner = checked ? Application().Handle() : nullptr;
}

void TListInput::CheckBoxDblClickClick() {
    TMainWindow& window = parts_.Window;
    auto* action = window.Find<TComboBox>(L"ComboBoxDblClick");
    const bool on = IsChecked(window, L"CheckBoxDblClick");
    if (action != nullptr) {
        action->SetEnabled(on);
    }
    // With the box off, no choice matches -1 and both menu items lose their default mark. With it
    // on and index 1, "OpenNotepad1" gets the mark and "Open1" loses it.
    const int chosen = on && action != nullptr ? action->ItemIndex() : -1;
    const std::pair<const wchar_t*, int> items[] = {{L"Open1", 0}, {L"OpenNotepad1", 1}};
    for (const auto& [name, index] : items) {
        if (TMenuItem* item = parts_.Menu->Item(name)) {
            item->Default = chosen == index;
        }
    }
}

// A repeat of the last accepted size is refused, so it causes no new layout. With a minimum of
// 200, 150 is refused, 250 accepted and a second 250 refused.
void TListInput::SplitterCanResize(int& newSize, bool& accept) {
    const int least = parts_.Window.PanelRightAll().Constraints().MinWidth;
    accept = newSize >= least && newSize != lastSplitterSize_;
    if (accept) {
        lastSplitterSize_ = newSize;
    }
}

// Both limits are exclusive: in a window 600 high, sizes from 151 to 509 pass, and 150 and 510 are
// refused.
void TListInput::Splitter1CanResize(int newSize, bool& accept) const {
    accept = newSize > DiagramMinHeight && parts_.Window.Height() - newSize > DiagramRoomLeft;
}

void TListInput::Splitter2CanResize(int& newSize, bool& accept) const {
    // The information panel shows whole lines, one to seven.
    newSize = parts_.Window.InfoPanelHeight(newSize, false);
    accept = true;
}

void TListInput::FormResize() {
    auto* splitter = parts_.Window.Find<TSplitter>(L"Splitter");
    // A splitter at or right of its minimum is left alone, so the width that the user chose
    // survives an ordinary resize.
    if (splitter != nullptr && splitter->MinSize > splitter->Left()) {
        // The left pane sits before the splitter, so its width is where the splitter stands.
        parts_.Window.PanelLeftAll().SetWidth(splitter->MinSize);
    }
}
