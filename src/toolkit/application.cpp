#include "toolkit/application.h"

#include "core/text_codes.h"
#include "toolkit/form.h"

#include <commctrl.h>

#include <deque>
#include <mutex>

namespace {

constexpr UINT SynchronizeMessage = WM_APP + 1;
constexpr UINT_PTR HintShowTimer = 1;
constexpr UINT_PTR HintHideTimer = 2;
constexpr UINT_PTR HintReshowTimer = 3;

TApplication* TheApplication = nullptr;

// A tool tip takes CR LF as a line break, and the program's texts part lines with a lone CR.
std::wstring HintLines(const std::wstring& text) {
    std::wstring lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        lines += text[i];
        if (text[i] == L'\r' && (i + 1 == text.size() || text[i + 1] != L'\n')) {
            lines += L'\n';
        }
    }
    return lines;
}

TControl* ControlAtScreen(POINT point) {
    TWinControl* windowed = TWinControl::FindControl(WindowFromPoint(point));
    if (windowed == nullptr) {
        return nullptr;
    }
    if (TControl* drawn = windowed->DrawnControlAt(windowed->ScreenToClient(point))) {
        return drawn;
    }
    return windowed;
}

} // namespace

struct TApplication::TSyncQueue {
    std::mutex Lock;
    std::deque<TSyncCall*> Calls;
};

LRESULT CALLBACK ApplicationWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (TheApplication == nullptr || TheApplication->window_ != window) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    try {
        return TheApplication->WindowProc(message, wParam, lParam);
    } catch (...) {
        TheApplication->HandleException();
        return 0;
    }
}

TApplication::TApplication() : mainThread_(GetCurrentThreadId()), syncQueue_(std::make_unique<TSyncQueue>()) {
    TheApplication = this;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_BAR_CLASSES |
                                                        ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_UPDOWN_CLASS |
                                                        ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW windowClass{sizeof(windowClass)};
    windowClass.lpfnWndProc = ApplicationWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
    windowClass.lpszClassName = L"CandorixApplication";
    RegisterClassExW(&windowClass);
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    window_ = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, x,
                              y, 0, 0, nullptr, nullptr, windowClass.hInstance, nullptr);
    syncEvent_ = TKernelHandle(CreateEventW(nullptr, FALSE, FALSE, nullptr));
}

TApplication::~TApplication() {
    // Queued calls that no loop ran any more are only freed.
    for (TSyncCall* call : syncQueue_->Calls) {
        if (!call->Done) {
            delete call;
        }
    }
    if (hintWindow_ != nullptr) {
        DestroyWindow(hintWindow_);
    }
    DestroyWindow(window_);
    TheApplication = nullptr;
}

TApplication& Application() {
    static TApplication application;
    return application;
}

std::wstring TApplication::Title() const {
    std::wstring title(static_cast<std::size_t>(GetWindowTextLengthW(window_)) + 1, L'\0');
    title.resize(static_cast<std::size_t>(GetWindowTextW(window_, title.data(), static_cast<int>(title.size()))));
    return title;
}

void TApplication::SetTitle(const std::wstring& title) {
    SetWindowTextW(window_, title.c_str());
}

void TApplication::ShowTaskbarButton() {
    ShowWindow(window_, SW_SHOWNA);
}

void TApplication::Run(TForm& mainForm) {
    terminated_ = false;
    mainForm_ = &mainForm;
    ShowTaskbarButton();
    mainForm.Show();
    while (!terminated_) {
        HandleMessage();
    }
    // Whatever runs after the loop, such as a window's farewell box, gets a working loop again.
    terminated_ = false;
}

bool TApplication::ProcessMessage() {
    MSG message{};
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        return false;
    }
    if (message.message == WM_QUIT) {
        terminated_ = true;
        return true;
    }
    TrackHint(message);
    if (PreviewKey(message)) {
        return true;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return true;
}

void TApplication::ProcessMessages() {
    while (ProcessMessage()) {
    }
}

void TApplication::HandleMessage() {
    if (ProcessMessage()) {
        return;
    }
    bool done = true;
    if (OnIdle) {
        try {
            OnIdle(done);
        } catch (...) {
            HandleException();
        }
    }
    // The walk works on a copy, and skips a hook that an earlier one removed.
    const auto hooks = idleHooks_;
    for (const auto& [id, hook] : hooks) {
        if (!idleHooks_.contains(id)) {
            continue;
        }
        try {
            hook();
        } catch (...) {
            HandleException();
        }
    }
    if (done) {
        WaitMessage();
    }
}

void TApplication::Terminate() {
    PostQuitMessage(0);
}

bool TApplication::PreviewKey(const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) {
        return false;
    }
    CancelHint();
    TWinControl* control = TWinControl::FindControl(message.hwnd);
    if (control == nullptr) {
        return false;
    }
    try {
        return control->PreviewKey(static_cast<WORD>(message.wParam), KeyboardShiftState());
    } catch (...) {
        HandleException();
        return true;
    }
}

void TApplication::HandleException() {
    const std::exception_ptr error = std::current_exception();
    if (OnException) {
        try {
            OnException(error);
        } catch (...) {
        }
        return;
    }
    ShowException(error);
}

std::wstring TApplication::ExceptionText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return AnsiToWide(e.what());
    } catch (...) {
        return L"An unexpected error occurred.";
    }
}

void TApplication::ShowException(std::exception_ptr error) {
    HWND owner = GetActiveWindow();
    if (owner == nullptr || GetWindowThreadProcessId(owner, nullptr) != mainThread_) {
        owner = window_;
    }
    const std::wstring title = Title();
    MessageBoxW(owner, ExceptionText(error).c_str(), title.c_str(), MB_OK | MB_ICONERROR);
}

void TApplication::SetCursor(TCursor id, TCursorHandle cursor) {
    cursors_[id] = std::move(cursor);
}

HCURSOR TApplication::CursorHandle(TCursor id) const {
    if (id > 0) {
        const auto found = cursors_.find(id);
        if (found != cursors_.end() && found->second) {
            return found->second.Get();
        }
    }
    static const std::pair<TCursor, const wchar_t*> systemCursors[] = {
        {Cursors::Cross, IDC_CROSS},    {Cursors::IBeam, IDC_IBEAM},         {Cursors::HourGlass, IDC_WAIT},
        {Cursors::HandPoint, IDC_HAND}, {Cursors::SizeWE, IDC_SIZEWE},       {Cursors::SizeNS, IDC_SIZENS},
        {Cursors::No, IDC_NO},          {Cursors::AppStart, IDC_APPSTARTING}};
    for (const auto& [number, name] : systemCursors) {
        if (number == id) {
            return LoadCursorW(nullptr, name);
        }
    }
    return LoadCursorW(nullptr, IDC_ARROW);
}

void TApplication::SetScreenCursor(TCursor cursor) {
    screenCursor_ = cursor;
    if (cursor != Cursors::Default) {
        ::SetCursor(CursorHandle(cursor));
        return;
    }
    // Moving the cursor where it is makes the window under it choose its cursor again.
    POINT point{};
    GetCursorPos(&point);
    SetCursorPos(point.x, point.y);
}

void TApplication::TrackHint(const MSG& message) {
    switch (message.message) {
    case WM_MOUSEMOVE: {
        TControl* control = ControlAtScreen(message.pt);
        if (control != hintControl_) {
            const bool recent = hintActive_ || GetTickCount() - hintHiddenAt_ < 500;
            CancelHint();
            hintControl_ = control;
            if (control != nullptr && ShowHint) {
                SetTimer(window_, HintShowTimer, static_cast<UINT>(recent ? HintShortPause : HintPause), nullptr);
            }
        } else if (hintActive_) {
            const POINT inside = control->ScreenToClient(message.pt);
            if (!PtInRect(&hintCursorRect_, inside)) {
                CancelHint();
                SetTimer(window_, HintShowTimer, static_cast<UINT>(HintShortPause), nullptr);
            }
        }
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCMOUSEMOVE:
    case WM_MOUSEWHEEL:
        CancelHint();
        break;
    default:
        break;
    }
}

void TApplication::CancelHint() {
    KillTimer(window_, HintShowTimer);
    HideHintWindow();
}

void TApplication::HideHintWindow() {
    KillTimer(window_, HintHideTimer);
    KillTimer(window_, HintReshowTimer);
    if (hintActive_) {
        TOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.hwnd = window_;
        tool.uId = reinterpret_cast<UINT_PTR>(window_);
        SendMessageW(hintWindow_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
        hintActive_ = false;
        hintHiddenAt_ = GetTickCount();
    }
}

bool TApplication::HintShowing() const {
    return hintActive_;
}

void TApplication::ShowHintNow() {
    KillTimer(window_, HintShowTimer);
    HideHintWindow();
    TControl* control = hintControl_;
    if (control == nullptr || !ShowHint) {
        return;
    }
    // A control without a hint of its own shows its parent's.
    std::wstring text;
    for (TControl* up = control; up != nullptr && text.empty(); up = up->Parent()) {
        if (!up->ShowHint) {
            return;
        }
        text = up->Hint;
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    THintInfo info{control,      control->ScreenToClient(cursor), {cursor.x, cursor.y + 20}, control->ClientRect(), 0,
                   HintHidePause};
    bool canShow = true;
    if (OnShowHint) {
        OnShowHint(text, canShow, info);
    }
    if (!canShow || text.empty()) {
        return;
    }
    hintCursorRect_ = info.CursorRect;
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(window_);
    if (hintWindow_ == nullptr) {
        hintWindow_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                      0, 0, 0, 0, window_, nullptr, GetModuleHandleW(nullptr), nullptr);
        tool.uFlags = TTF_TRACK | TTF_ABSOLUTE | TTF_IDISHWND;
        tool.lpszText = const_cast<wchar_t*>(L"");
        SendMessageW(hintWindow_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        SendMessageW(hintWindow_, TTM_SETMAXTIPWIDTH, 0, 600);
    }
    std::wstring lines = HintLines(text);
    tool.lpszText = lines.data();
    SendMessageW(hintWindow_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(hintWindow_, TTM_TRACKPOSITION, 0, MAKELPARAM(info.HintPos.x, info.HintPos.y));
    SendMessageW(hintWindow_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    hintActive_ = true;
    if (info.HideTimeout > 0) {
        SetTimer(window_, HintHideTimer, static_cast<UINT>(info.HideTimeout), nullptr);
    }
    if (info.ReshowTimeout > 0) {
        SetTimer(window_, HintReshowTimer, static_cast<UINT>(info.ReshowTimeout), nullptr);
    }
}

int TApplication::AddMessageHook(TMessageHook hook) {
    hooks_[nextHook_] = std::move(hook);
    return nextHook_++;
}

void TApplication::RemoveMessageHook(int id) {
    hooks_.erase(id);
}

int TApplication::AddIdleHook(std::function<void()> hook) {
    idleHooks_[nextHook_] = std::move(hook);
    return nextHook_++;
}

void TApplication::RemoveIdleHook(int id) {
    idleHooks_.erase(id);
}

void TApplication::QueueSynchronizedCall(TSyncCall& call) {
    {
        const std::lock_guard lock(syncQueue_->Lock);
        syncQueue_->Calls.push_back(&call);
    }
    SetEvent(syncEvent_.Get());
    PostMessageW(window_, SynchronizeMessage, 0, 0);
}

bool TApplication::RunSynchronizedCalls() {
    std::deque<TSyncCall*> calls;
    {
        const std::lock_guard lock(syncQueue_->Lock);
        calls.swap(syncQueue_->Calls);
    }
    for (TSyncCall* call : calls) {
        if (!call->Done) {
            const std::unique_ptr<TSyncCall> queued(call);
            try {
                queued->Call();
            } catch (...) {
                HandleException();
            }
            continue;
        }
        try {
            call->Call();
        } catch (...) {
            call->Error = std::current_exception();
        }
        SetEvent(call->Done.Get());
    }
    return !calls.empty();
}

void TApplication::Forget(const TControl& control) {
    if (hintControl_ == &control) {
        CancelHint();
        hintControl_ = nullptr;
    }
    if (mainForm_ == &control) {
        mainForm_ = nullptr;
    }
}

LRESULT TApplication::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A hook may remove itself, so the walk works on a copy.
    const auto hooks = hooks_;
    for (const auto& [id, hook] : hooks) {
        LRESULT result = 0;
        if (hook(message, wParam, lParam, result)) {
            return result;
        }
    }
    switch (message) {
    case SynchronizeMessage:
        RunSynchronizedCalls();
        return 0;
    case WM_TIMER:
        if (wParam == HintShowTimer || wParam == HintReshowTimer) {
            ShowHintNow();
            return 0;
        }
        if (wParam == HintHideTimer) {
            HideHintWindow();
            return 0;
        }
        break;
    case WM_CLOSE:
        if (mainForm_ != nullptr) {
            mainForm_->Close();
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}
