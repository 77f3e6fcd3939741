#pragma once

#include <windows.h>

#include "core/win/handle.h"
#include "toolkit/control.h"

#include <exception>
#include <functional>
#include <map>
#include <string>

// What the show-hint hook may change before a hint appears.
struct THintInfo {
    TControl* Control = nullptr;
    // The cursor in the control's client coordinates.
    POINT CursorPos{};
    // Screen position of the hint's top left corner.
    POINT HintPos{};
    // While the cursor stays inside (client coordinates of the control) the hint is not asked for again.
    RECT CursorRect{};
    // Milliseconds after which a shown hint is asked for again; 0 never.
    int ReshowTimeout = 0;
    // Milliseconds that the hint stays.
    int HideTimeout = 0;
};

using TShowHintEvent = std::function<void(std::wstring& text, bool& canShow, THintInfo& info)>;

inline void DestroyCursorHandle(HCURSOR cursor) {
    DestroyCursor(cursor);
}
using TCursorHandle = THandle<HCURSOR, DestroyCursorHandle>;

// The program's one application object: the hidden owner window that carries the taskbar button, the message loop,
// the idle event, the error box, the screen cursors and the hints. It lives on the main thread.
class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    HWND Handle() const { return window_; }
    DWORD MainThreadId() const { return mainThread_; }
    std::wstring Title() const;
    void SetTitle(const std::wstring& title);
    // Shows the owner window, which has no size, so that the program has its button on the taskbar.
    void ShowTaskbarButton();

    TForm* MainForm() const { return mainForm_; }
    void SetMainForm(TForm* form) { mainForm_ = form; }
    // Shows the main form and serves messages until the program ends.
    void Run(TForm& mainForm);
    // Takes one waiting message; false when none was waiting.
    bool ProcessMessage();
    void ProcessMessages();
    // Takes one message, or runs the idle event and waits when none is waiting.
    void HandleMessage();
    void Terminate();
    bool Terminated() const { return terminated_; }
    std::function<void(bool& done)> OnIdle;
    // Calls that run at every idle as well, after OnIdle; a hook may remove itself or another.
    int AddIdleHook(std::function<void()> hook);
    void RemoveIdleHook(int id);

    // Called inside a catch block by every place that stops an exception: the hook, or else the error box.
    void HandleException();
    std::function<void(std::exception_ptr error)> OnException;
    void ShowException(std::exception_ptr error);
    static std::wstring ExceptionText(std::exception_ptr error);

    // Screen cursors by number; the program's own are owned here.
    void SetCursor(TCursor id, TCursorHandle cursor);
    HCURSOR CursorHandle(TCursor id) const;
    // Overrides every control's cursor while it is not the default one.
    TCursor ScreenCursor() const { return screenCursor_; }
    void SetScreenCursor(TCursor cursor);

    bool ShowHint = true;
    int HintPause = 500;
    int HintShortPause = 50;
    int HintHidePause = 2500;
    // The program's general hint text; shown nowhere by the toolkit.
    std::wstring Hint;
    TShowHintEvent OnShowHint;
    void CancelHint();
    // The tool tip that shows hints, for a look from outside.
    HWND HintWindow() const { return hintWindow_; }
    bool HintShowing() const;

    // Runs `handler` on messages to the application window; it returns true when it took the message.
    using TMessageHook = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)>;
    int AddMessageHook(TMessageHook hook);
    void RemoveMessageHook(int id);

    // Runs the calls that other threads handed to the main thread; true when there were any.
    bool RunSynchronizedCalls();
    HANDLE SynchronizeEvent() const { return syncEvent_.Get(); }
    void QueueSynchronizedCall(struct TSyncCall& call);

    // A control is going away: drop every reference to it.
    void Forget(const TControl& control);

private:
    friend LRESULT CALLBACK ApplicationWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    bool PreviewKey(const MSG& message);
    void TrackHint(const MSG& message);
    void ShowHintNow();
    void HideHintWindow();

    HWND window_ = nullptr;
    DWORD mainThread_ = 0;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    TCursor screenCursor_ = Cursors::Default;
    std::map<TCursor, TCursorHandle> cursors_;
    HWND hintWindow_ = nullptr;
    TControl* hintControl_ = nullptr;
    RECT hintCursorRect_{};
    bool hintActive_ = false;
    DWORD hintHiddenAt_ = 0;
    std::map<int, TMessageHook> hooks_;
    std::map<int, std::function<void()>> idleHooks_;
    int nextHook_ = 1;
    TKernelHandle syncEvent_;
    struct TSyncQueue;
    std::unique_ptr<TSyncQueue> syncQueue_;
};

// The one application, made on first use on the main thread.
TApplication& Application();

// A call handed from a worker thread to the main thread. One without a Done event was queued and is not waited for.
struct TSyncCall {
    std::function<void()> Call;
    std::exception_ptr Error;
    TKernelHandle Done;
};
