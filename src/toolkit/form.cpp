#include "toolkit/form.h"

#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/popup_menu.h"

#include <algorithm>

namespace {

struct TFrameStyle {
    DWORD Style;
    DWORD ExStyle;
};

TFrameStyle FrameStyleOf(TBorderStyle border, TBorderIcons icons) {
    DWORD style = WS_CLIPCHILDREN;
    DWORD exStyle = WS_EX_CONTROLPARENT;
    switch (border) {
    case TBorderStyle::Sizeable:
        style |= WS_CAPTION | WS_THICKFRAME;
        break;
    case TBorderStyle::Single:
        style |= WS_CAPTION | WS_BORDER;
        break;
    case TBorderStyle::Dialog:
        style |= WS_CAPTION | WS_DLGFRAME;
        exStyle |= WS_EX_DLGMODALFRAME;
        icons.Minimize = icons.Maximize = false;
        break;
    case TBorderStyle::None:
        style |= WS_POPUP;
        return {style, exStyle};
    case TBorderStyle::ToolWindow:
        style |= WS_CAPTION;
        exStyle |= WS_EX_TOOLWINDOW;
        icons.Minimize = icons.Maximize = false;
        break;
    case TBorderStyle::SizeToolWindow:
        style |= WS_CAPTION | WS_THICKFRAME;
        exStyle |= WS_EX_TOOLWINDOW;
        icons.Minimize = icons.Maximize = false;
        break;
    }
    if (icons.SystemMenu) {
        style |= WS_SYSMENU;
        if (icons.Minimize) {
            style |= WS_MINIMIZEBOX;
        }
        if (icons.Maximize) {
            style |= WS_MAXIMIZEBOX;
        }
    }
    return {style, exStyle};
}

// The controls from the form down to `control`, innermost first, without the form.
std::vector<TWinControl*> FocusChain(TWinControl* control) {
    std::vector<TWinControl*> chain;
    for (TWinControl* up = control; up != nullptr && up->Parent() != nullptr; up = up->Parent()) {
        chain.push_back(up);
    }
    return chain;
}

struct TDisableWalk {
    HWND Self;
    std::vector<HWND>* Disabled;
};

BOOL CALLBACK DisableWindow(HWND window, LPARAM data) {
    const auto& walk = *reinterpret_cast<TDisableWalk*>(data);
    if (window != walk.Self && IsWindowVisible(window) && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        walk.Disabled->push_back(window);
    }
    return TRUE;
}

} // namespace

TForm::TForm(TForm* owner)
    : TWinControl({nullptr, FrameStyleOf(TBorderStyle::Sizeable, {}).Style,
                   FrameStyleOf(TBorderStyle::Sizeable, {}).ExStyle, std::wstring(),
                   owner != nullptr ? owner->Handle() : Application().Handle()}),
      owner_(owner) {
    SetBounds(100, 100, 400, 300);
}

TForm::~TForm() {
    if (Application().MainForm() == this) {
        Application().SetMainForm(nullptr);
    }
    activeControl_ = nullptr;
    DestroyChildren();
}

void TFormDeleter::operator()(TForm* form) const {
    std::unique_ptr<TForm> owned(form);
    form->DoDestroy();
}

void TForm::DoCreate() {
    try {
        if (OnCreate) {
            OnCreate(*this);
        }
    } catch (...) {
        Application().HandleException();
    }
}

void TForm::DoDestroy() {
    try {
        if (OnDestroy) {
            OnDestroy(*this);
        }
    } catch (...) {
        Application().HandleException();
    }
}

void TForm::SetClientSize(int width, int height) {
    RECT rect{0, 0, width, height};
    AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_EXSTYLE)));
    SetBounds(Left(), Top(), rect.right - rect.left, rect.bottom - rect.top);
}

void TForm::ApplyFrameStyle() {
    const int clientWidth = ClientWidth();
    const int clientHeight = ClientHeight();
    const TFrameStyle frame = FrameStyleOf(borderStyle_, borderIcons_);
    const auto visible = static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE)) & WS_VISIBLE;
    SetWindowLongPtrW(Handle(), GWL_STYLE, static_cast<LONG_PTR>(frame.Style | visible));
    const auto topmost = static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_EXSTYLE)) & WS_EX_TOPMOST;
    SetWindowLongPtrW(Handle(), GWL_EXSTYLE, static_cast<LONG_PTR>(frame.ExStyle | topmost));
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    SetClientSize(clientWidth, clientHeight);
}

void TForm::SetBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    ApplyFrameStyle();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
    borderIcons_ = icons;
    ApplyFrameStyle();
}

void TForm::SetStayOnTop(bool stayOnTop) {
    stayOnTop_ = stayOnTop;
    SetWindowPos(Handle(), stayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool TForm::Active() const {
    return GetActiveWindow() == Handle();
}

void TForm::PlaceForFirstShowing() {
    RECT area{};
    if (Position == TFormPosition::OwnerFormCenter && owner_ != nullptr) {
        GetWindowRect(owner_->Handle(), &area);
    } else if (Position != TFormPosition::Designed) {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    } else {
        return;
    }
    SetBounds(area.left + (area.right - area.left - Width()) / 2, area.top + (area.bottom - area.top - Height()) / 2,
              Width(), Height());
}

void TForm::Show() {
    SetVisible(true);
    SetForegroundWindow(Handle());
}

void TForm::VisibleChanged() {
    if (visible_) {
        if (!std::exchange(shownOnce_, true)) {
            PlaceForFirstShowing();
        }
        if (OnShow) {
            OnShow(*this);
        }
        ShowWindow(Handle(), SW_SHOW);
        if (stayOnTop_) {
            SetStayOnTop(true);
        }
        if (Active()) {
            RestoreFocus();
        }
    } else {
        if (OnHide) {
            OnHide(*this);
        }
        ShowWindow(Handle(), SW_HIDE);
    }
}

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) {
        OnCloseQuery(*this, canClose);
    }
    return canClose;
}

void TForm::Close() {
    if (modal_) {
        modalResult_ = TModalResult::Cancel;
        return;
    }
    if (!CloseQuery()) {
        return;
    }
    TCloseAction action = TCloseAction::Hide;
    if (OnClose) {
        OnClose(*this, action);
    }
    if (action == TCloseAction::None) {
        return;
    }
    if (Application().MainForm() == this) {
        Application().Terminate();
    } else if (action == TCloseAction::Hide) {
        Hide();
    } else {
        ShowWindow(Handle(), SW_MINIMIZE);
    }
}

TModalResult TForm::ShowModal() {
    if (modal_ || Visible()) {
        throw std::logic_error("Cannot make a visible window modal");
    }
    const HWND active = GetActiveWindow();
    std::vector<HWND> disabled;
    TDisableWalk walk{Handle(), &disabled};
    EnumThreadWindows(GetCurrentThreadId(), DisableWindow, reinterpret_cast<LPARAM>(&walk));
    const auto restore = [&] {
        for (HWND window : disabled) {
            EnableWindow(window, TRUE);
        }
        Hide();
        modal_ = false;
        if (active != nullptr && IsWindow(active)) {
            SetActiveWindow(active);
        }
    };
    modal_ = true;
    modalResult_ = TModalResult::None;
    try {
        Show();
        for (;;) {
            Application().HandleMessage();
            if (Application().Terminated()) {
                modalResult_ = TModalResult::Cancel;
            }
            if (modalResult_ == TModalResult::None) {
                continue;
            }
            TCloseAction action = TCloseAction::Hide;
            if (!Application().Terminated()) {
                if (CloseQuery()) {
                    if (OnClose) {
                        OnClose(*this, action);
                    }
                } else {
                    action = TCloseAction::None;
                }
            }
            if (action != TCloseAction::None) {
                break;
            }
            modalResult_ = TModalResult::None;
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return modalResult_;
}

void TForm::SetDefaultButton(TButton* button) {
    if (defaultButton_ != nullptr && defaultButton_ != button) {
        defaultButton_->ShowAsDefault(false);
    }
    defaultButton_ = button;
    if (button != nullptr) {
        button->ShowAsDefault(true);
    }
}

void TForm::SetCancelButton(TButton* button) {
    cancelButton_ = button;
}

void TForm::SetActiveControl(TWinControl* control) {
    if (control != nullptr && Showing() && control->CanFocus()) {
        ::SetFocus(control->Handle());
        return;
    }
    activeControl_ = control;
}

void TForm::RestoreFocus() {
    if (activeControl_ != nullptr && activeControl_->CanFocus()) {
        ::SetFocus(activeControl_->Handle());
    } else if (!SelectNext(nullptr, true, true)) {
        ::SetFocus(Handle());
    }
}

bool TForm::SelectNext(TWinControl* from, bool forward, bool checkTabStop, bool siblingsOnly) {
    const TWinControl* scope = siblingsOnly && from != nullptr && from->Parent() != nullptr ? from->Parent() : this;
    const std::vector<TWinControl*> list = scope->TabList(!siblingsOnly);
    if (list.empty()) {
        return false;
    }
    const auto count = static_cast<int>(list.size());
    const auto found = std::find(list.begin(), list.end(), from);
    int at = found == list.end() ? (forward ? -1 : count) : static_cast<int>(found - list.begin());
    for (int step = 0; step < count; ++step) {
        at = ((forward ? at + 1 : at - 1) % count + count) % count;
        TWinControl* candidate = list[static_cast<std::size_t>(at)];
        if (candidate == from) {
            break;
        }
        if ((!checkTabStop || candidate->TabStop) && candidate->CanFocus()) {
            candidate->SetFocus();
            return true;
        }
    }
    return false;
}

bool TForm::DialogKey(WORD key, TShiftState shift) {
    if (shift.Has(TShiftState::Alt)) {
        return false;
    }
    switch (key) {
    case VK_TAB:
        if (shift.Has(TShiftState::Ctrl)) {
            return false;
        }
        SelectNext(activeControl_, !shift.Has(TShiftState::Shift), true);
        return true;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        if (activeControl_ == nullptr) {
            return false;
        }
        SelectNext(activeControl_, key == VK_RIGHT || key == VK_DOWN, false, true);
        return true;
    case VK_RETURN:
    case VK_ESCAPE: {
        if (shift != TShiftState::None) {
            return false;
        }
        TButton* button = cancelButton_;
        if (key == VK_RETURN) {
            auto* focused = dynamic_cast<TButton*>(activeControl_);
            button = focused != nullptr && focused->Focused() ? focused : defaultButton_;
        }
        if (button == nullptr || !button->CanFocus()) {
            return false;
        }
        button->Click();
        return true;
    }
    default:
        return false;
    }
}

bool TForm::IsShortCut(WORD key, TShiftState shift) {
    const std::vector<TPopupMenu*> menus = menus_;
    for (TPopupMenu* menu : menus) {
        if (menu->DispatchShortCut(key, shift.Without(TShiftState::Left | TShiftState::Right | TShiftState::Middle))) {
            return true;
        }
    }
    return false;
}

void TForm::AddMenu(TPopupMenu& menu) {
    menus_.push_back(&menu);
}

void TForm::RemoveMenu(TPopupMenu& menu) {
    std::erase(menus_, &menu);
}

void TForm::ControlFocused(TWinControl* control) {
    if (control == activeControl_) {
        return;
    }
    const std::vector<TWinControl*> before = FocusChain(activeControl_);
    const std::vector<TWinControl*> after = FocusChain(control);
    activeControl_ = control;
    for (TWinControl* leaving : before) {
        if (std::find(after.begin(), after.end(), leaving) == after.end()) {
            leaving->Exit();
        }
    }
    for (auto it = after.rbegin(); it != after.rend(); ++it) {
        if (std::find(before.begin(), before.end(), *it) == before.end()) {
            (*it)->Enter();
        }
    }
    TWinControl::FocusChanged(control);
}

void TForm::Forget(const TControl& control) {
    if (activeControl_ == &control) {
        activeControl_ = nullptr;
    }
    if (defaultButton_ == &control) {
        defaultButton_ = nullptr;
    }
    if (cancelButton_ == &control) {
        cancelButton_ = nullptr;
    }
}

LRESULT TForm::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        Close();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            if (HIWORD(wParam) == 0) {
                RestoreFocus();
            }
            if (OnActivate) {
                OnActivate(*this);
            }
            return 0;
        }
        if (OnDeactivate) {
            OnDeactivate(*this);
        }
        break;
    case WM_GETMINMAXINFO: {
        auto& limits = *reinterpret_cast<MINMAXINFO*>(lParam);
        const TConstraints& c = Constraints();
        if (c.MinWidth > 0) {
            limits.ptMinTrackSize.x = c.MinWidth;
        }
        if (c.MinHeight > 0) {
            limits.ptMinTrackSize.y = c.MinHeight;
        }
        if (c.MaxWidth > 0) {
            limits.ptMaxTrackSize.x = c.MaxWidth;
        }
        if (c.MaxHeight > 0) {
            limits.ptMaxTrackSize.y = c.MaxHeight;
        }
        return 0;
    }
    default:
        break;
    }
    return TWinControl::WindowProc(message, wParam, lParam);
}
