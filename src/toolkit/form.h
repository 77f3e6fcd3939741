#pragma once

#include <windows.h>

#include "toolkit/control.h"

#include <functional>
#include <memory>
#include <vector>

// Results of a modal showing, with the numbers that a window stores as its answer.
enum class TModalResult : int {
    None = 0,
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7,
    All = 8,
    NoToAll = 9,
    YesToAll = 10
};

enum class TCloseAction : unsigned char { None, Hide, Minimize };
enum class TBorderStyle : unsigned char { Sizeable, Single, Dialog, None, ToolWindow, SizeToolWindow };
enum class TFormPosition : unsigned char { Designed, ScreenCenter, OwnerFormCenter };

struct TBorderIcons {
    bool SystemMenu = true;
    bool Minimize = true;
    bool Maximize = true;
};

class TButton;
class TPopupMenu;

// A top-level window, owned by the application window or by another form.
class TForm : public TWinControl {
public:
    explicit TForm(TForm* owner = nullptr);
    ~TForm() override;

    TForm* Owner() const { return owner_; }
    std::wstring Caption() const { return Text(); }
    void SetCaption(const std::wstring& caption) { SetText(caption); }
    void SetClientSize(int width, int height);
    void SetBorderStyle(TBorderStyle style);
    void SetBorderIcons(TBorderIcons icons);
    void SetStayOnTop(bool stayOnTop);
    TFormPosition Position = TFormPosition::Designed;
    bool Active() const;

    // Showing, with the first showing placed by Position.
    void Show();
    void Close();
    // Disables the program's other windows and serves messages until ModalResult is set.
    TModalResult ShowModal();
    bool Modal() const { return modal_; }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result) { modalResult_ = result; }

    // The buttons that Enter and Esc press; set through TButton::SetDefault and SetCancel.
    TButton* DefaultButton() const { return defaultButton_; }
    TButton* CancelButton() const { return cancelButton_; }
    void SetDefaultButton(TButton* button);
    void SetCancelButton(TButton* button);

    // The control that has the focus, or gets it when the form is activated.
    TWinControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* control);
    // Moves the focus to the next control from `from` in tab order: all controls of the form for Tab, or only the
    // siblings of `from` for the arrow keys, which ask for no tab stop.
    bool SelectNext(TWinControl* from, bool forward, bool checkTabStop, bool siblingsOnly = false);
    // Tab, arrows, Enter and Esc that the focused control did not want; true when used.
    bool DialogKey(WORD key, TShiftState shift);
    // The shortcuts of the form's popup menus.
    bool IsShortCut(WORD key, TShiftState shift);

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    std::function<void(TForm& sender, bool& canClose)> OnCloseQuery;
    std::function<void(TForm& sender, TCloseAction& action)> OnClose;
    TNotifyEvent OnDestroy;

    // Fired by CreateForm and by TFormDeleter, when the derived form is whole.
    void DoCreate();
    void DoDestroy();

    bool CanFocus() const override { return false; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Called by the controls.
    void ControlFocused(TWinControl* control);
    void Forget(const TControl& control);
    void AddMenu(TPopupMenu& menu);
    void RemoveMenu(TPopupMenu& menu);

protected:
    void VisibleChanged() override;

private:
    bool CloseQuery();
    void ApplyFrameStyle();
    void PlaceForFirstShowing();
    void RestoreFocus();

    TForm* owner_ = nullptr;
    TBorderStyle borderStyle_ = TBorderStyle::Sizeable;
    TBorderIcons borderIcons_;
    bool stayOnTop_ = false;
    bool modal_ = false;
    bool shownOnce_ = false;
    TModalResult modalResult_ = TModalResult::None;
    TButton* defaultButton_ = nullptr;
    TButton* cancelButton_ = nullptr;
    TWinControl* activeControl_ = nullptr;
    std::vector<TPopupMenu*> menus_;
};

// Fires OnDestroy while the derived form is still whole, then deletes it.
struct TFormDeleter {
    void operator()(TForm* form) const;
};

template <typename T>
using TFormPtr = std::unique_ptr<T, TFormDeleter>;

// Makes a form and fires its OnCreate once its constructor has run.
template <typename T, typename... TArgs>
TFormPtr<T> CreateForm(TArgs&&... args) {
    TFormPtr<T> form(std::make_unique<T>(std::forward<TArgs>(args)...).release());
    form->DoCreate();
    return form;
}
