#include "ui/splash_window.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <span>
#include <vector>

namespace {

constexpr wchar_t SplashClassName[] = L"VovuradSplashClass";
constexpr DWORD SplashExStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_TOPMOST;
constexpr DWORD GaveUp = static_cast<DWORD>(-1);

// The lock serialises class registration and window creation between splash threads. The event is reset while a
// splash thread has no window yet, so that showing and closing wait for that window.
struct TSplashModule {
    std::mutex Lock;
    ATOM ClassAtom = 0;
    TKernelHandle Event{CreateEventW(nullptr, TRUE, TRUE, L"VovuradSplashEvent")};
};

TSplashModule& Module() {
    static TSplashModule module;
    return module;
}

void WaitForSplashWindow() {
    if (const HANDLE event = Module().Event.Get()) {
        WaitForSingleObject(event, INFINITE);
    }
}

void SignalSplashWindow() {
    if (const HANDLE event = Module().Event.Get()) {
        SetEvent(event);
    }
}

LRESULT CALLBACK SplashProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    switch (message) {
    case WM_DESTROY:
        // Posted by Close with the linger time; the real one at the end posts a quit that nobody reads any more.
        PostQuitMessage(static_cast<int>(wParam));
        return 0;
    case WM_PAINT:
        // The layered window keeps its own picture; validating stops the message from coming back.
        ValidateRect(window, nullptr);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

struct TThreadData {
    TSplashAnimation Animation;
    std::shared_ptr<const TBitmap> Picture;
    std::shared_ptr<std::atomic<HWND>> Window;
    std::shared_ptr<std::atomic<int>> BoxesUp;
};

// A box that the showing thread opens meanwhile, such as an error at start, would lie under the stay-on-top picture
// and the program would look hung: the splash hides while such a box is up. The showing thread's window hook counts
// its top-level dialogs; only the main thread shows a splash, so one watch at a time is enough.
struct TBoxWatch {
    HHOOK Hook = nullptr;
    std::shared_ptr<std::atomic<HWND>> Window;
    std::shared_ptr<std::atomic<int>> BoxesUp;
    std::vector<HWND> Boxes;
};

TBoxWatch& BoxWatch() {
    static TBoxWatch watch;
    return watch;
}

bool IsBox(HWND window) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) == 0 && std::wcscmp(name, L"#32770") == 0;
}

LRESULT CALLBACK BoxWatchProc(int code, WPARAM wParam, LPARAM lParam) noexcept {
    TBoxWatch& watch = BoxWatch();
    const auto window = reinterpret_cast<HWND>(wParam);
    int change = 0;
    if (code == HCBT_CREATEWND && watch.BoxesUp && IsBox(window)) {
        watch.Boxes.push_back(window);
        change = 1;
    } else if (code == HCBT_DESTROYWND) {
        if (const auto found = std::find(watch.Boxes.begin(), watch.Boxes.end(), window); found != watch.Boxes.end()) {
            watch.Boxes.erase(found);
            change = -1;
        }
    }
    if (change != 0) {
        watch.BoxesUp->fetch_add(change);
        // Wakes the splash's thread, which may be waiting for a message.
        if (const HWND splash = watch.Window->load()) {
            PostMessageW(splash, WM_NULL, 0, 0);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void StartBoxWatch(const std::shared_ptr<std::atomic<HWND>>& window, const std::shared_ptr<std::atomic<int>>& boxes) {
    TBoxWatch& watch = BoxWatch();
    if (watch.Hook != nullptr) {
        return;
    }
    watch.Hook = SetWindowsHookExW(WH_CBT, BoxWatchProc, nullptr, GetCurrentThreadId());
    if (watch.Hook != nullptr) {
        watch.Window = window;
        watch.BoxesUp = boxes;
    }
}

void EndBoxWatch(const std::shared_ptr<std::atomic<int>>& boxes) {
    TBoxWatch& watch = BoxWatch();
    if (watch.Hook == nullptr || watch.BoxesUp != boxes) {
        return;
    }
    UnhookWindowsHookEx(watch.Hook);
    watch = {};
}

// Shown unless a box is up.
void FollowBoxes(HWND window, const std::atomic<int>& boxesUp, bool activate) {
    const bool wanted = boxesUp.load() <= 0;
    if (wanted != (IsWindowVisible(window) != FALSE)) {
        ShowWindow(window, wanted ? (activate ? SW_SHOW : SW_SHOWNA) : SW_HIDE);
    }
}

void ShowWithAlpha(HWND window, HDC source, SIZE size, int alpha) {
    POINT origin{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(alpha), AC_SRC_ALPHA};
    UpdateLayeredWindow(window, nullptr, nullptr, &size, source, &origin, 0, &blend, ULW_ALPHA);
}

DWORD RunSplash(TThreadData& data) {
    if (!data.Picture || !*data.Picture) {
        SignalSplashWindow();
        return GaveUp;
    }
    std::unique_lock lock(Module().Lock);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (Module().ClassAtom == 0) {
        WNDCLASSW windowClass{};
        windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_NOCLOSE;
        windowClass.lpfnWndProc = SplashProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_WAIT);
        windowClass.lpszClassName = SplashClassName;
        Module().ClassAtom = RegisterClassW(&windowClass);
    }
    const TBitmap copy(
        static_cast<HBITMAP>(CopyImage(data.Picture->Get(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_DEFAULTSIZE)));
    data.Picture.reset();
    if (!copy) {
        lock.unlock();
        SignalSplashWindow();
        return GaveUp;
    }
    const TWindowDC screen = ClientDC(nullptr);
    const TMemoryDC dc(CreateCompatibleDC(screen.Get().Dc));
    const TSelect selected(dc.Get(), copy);
    BITMAP info{};
    GetObjectW(copy.Get(), sizeof info, &info);
    const SIZE size{info.bmWidth, info.bmHeight};
    const int x = (GetDeviceCaps(screen.Get().Dc, HORZRES) - size.cx) / 2;
    const int y = (GetDeviceCaps(screen.Get().Dc, VERTRES) - size.cy) / 2;
    const HWND window = CreateWindowExW(SplashExStyle, SplashClassName, L"", WS_OVERLAPPEDWINDOW, x, y, size.cx,
                                        size.cy, nullptr, nullptr, instance, nullptr);
    data.Window->store(window);
    lock.unlock();
    SignalSplashWindow();
    if (window == nullptr) {
        return GaveUp;
    }

    TSplashFade fade = StartSplashFade(data.Animation);
    ShowWithAlpha(window, dc.Get(), size, fade.Alpha);
    FollowBoxes(window, *data.BoxesUp, true);
    DWORD linger = 0;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                linger = static_cast<DWORD>(message.wParam);
                BeginSplashClose(fade, data.Animation);
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        const TSplashStep step = NextSplashStep(fade, data.Animation);
        if (step == TSplashStep::End) {
            break;
        }
        if (!fade.Closing) {
            FollowBoxes(window, *data.BoxesUp, false);
        }
        if (step == TSplashStep::Wait) {
            WaitMessage();
            continue;
        }
        ShowWithAlpha(window, dc.Get(), size, fade.Alpha);
        Sleep(static_cast<DWORD>(data.Animation.Delay));
        fade.Alpha += fade.Step;
    }
    ShowWithAlpha(window, dc.Get(), size, 0);
    Sleep(linger);
    DestroyWindow(window);
    return linger;
}

DWORD WINAPI SplashThread(void* parameter) noexcept {
    const std::unique_ptr<TThreadData> data(static_cast<TThreadData*>(parameter));
    try {
        return RunSplash(*data);
    } catch (...) {
        // Nothing may leave a thread; a later Close must still not wait for ever.
        SignalSplashWindow();
        return GaveUp;
    }
}

} // namespace

TSplashFade StartSplashFade(const TSplashAnimation& animation) {
    return {animation.Mode == 3 ? animation.AlphaLow : animation.AlphaHigh, animation.AlphaStep, animation.AlphaLow,
            false};
}

void BeginSplashClose(TSplashFade& fade, const TSplashAnimation& animation) {
    fade.Closing = true;
    if (animation.FadeOnClose) {
        fade.Low = 0;
    }
}

TSplashStep NextSplashStep(TSplashFade& fade, const TSplashAnimation& animation) {
    const int high = animation.AlphaHigh;
    if (fade.Closing) {
        if (animation.Mode == 0 || fade.Alpha <= fade.Low) {
            return TSplashStep::End;
        }
        if (fade.Alpha >= high) {
            fade.Step = -fade.Step;
            fade.Alpha = high;
        }
        return TSplashStep::Show;
    }
    switch (animation.Mode) {
    case 1:
        if (fade.Alpha >= high) {
            fade.Step = -fade.Step;
            fade.Alpha = high;
        } else if (fade.Alpha <= fade.Low) {
            fade.Alpha = high;
        }
        return TSplashStep::Show;
    case 2:
        if (fade.Alpha >= high) {
            fade.Step = -fade.Step;
            fade.Alpha = high;
        } else if (fade.Alpha <= fade.Low) {
            fade.Step = -fade.Step;
            fade.Alpha = fade.Low;
        }
        return TSplashStep::Show;
    case 3:
        if (fade.Alpha >= high) {
            fade.Alpha = high;
        }
        return TSplashStep::Show;
    default:
        return TSplashStep::Wait;
    }
}

std::uint8_t PremultiplyChannel(std::uint8_t value, std::uint8_t alpha) {
    const double factor = alpha / 255.0;
    return static_cast<std::uint8_t>(static_cast<long double>(value) * static_cast<long double>(factor));
}

TBitmap PremultipliedBitmap(const TDecodedPng& picture) {
    if (!picture) {
        return {};
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.Width;
    info.bmiHeader.biHeight = -picture.Height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    TBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap) {
        return {};
    }
    const std::span<const std::uint8_t> source(picture.Pixels);
    auto* target = static_cast<std::uint8_t*>(bits);
    for (std::size_t i = 0; i + 3 < source.size(); i += 4) {
        const std::uint8_t alpha = source[i + 3];
        for (std::size_t channel = 0; channel < 3; ++channel) {
            target[i + channel] = PremultiplyChannel(source[i + channel], alpha);
        }
        target[i + 3] = alpha;
    }
    GdiFlush();
    return bitmap;
}

TDecodedPng LoadPngResource(const wchar_t* name) {
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(module, name, MAKEINTRESOURCEW(10)); // RT_RCDATA
    const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (data == nullptr) {
        TDecodedPng missing;
        missing.Error = std::wstring(L"The program has no picture ") + name;
        return missing;
    }
    return DecodePng({static_cast<const std::uint8_t*>(data), SizeofResource(module, found)});
}

TSplashWindow::TSplashWindow() : TSplashWindow(LoadPngResource(L"SPLASHPNG")) {}

TSplashWindow::TSplashWindow(const TDecodedPng& picture, const TSplashAnimation& animation)
    : animation_(animation), picture_(std::make_shared<const TBitmap>(PremultipliedBitmap(picture))) {}

TSplashWindow::~TSplashWindow() {
    Close(1000);
}

void TSplashWindow::Show() {
    if (thread_) {
        return;
    }
    // Made before the event is reset, so that a failed allocation cannot leave it reset for ever.
    auto data = std::make_unique<TThreadData>();
    data->Animation = animation_;
    data->Picture = picture_;
    // The thread's reference keeps the window's slot alive when this object goes first.
    data->Window = std::shared_ptr<std::atomic<HWND>>(shared_, &shared_->Window);
    data->BoxesUp = std::shared_ptr<std::atomic<int>>(shared_, &shared_->BoxesUp);
    StartBoxWatch(data->Window, data->BoxesUp);
    WaitForSplashWindow();
    if (const HANDLE event = Module().Event.Get()) {
        ResetEvent(event);
    }
    thread_.Reset(CreateThread(nullptr, 0, SplashThread, data.get(), 0, &threadId_));
    if (thread_) {
        static_cast<void>(data.release()); // the thread owns it now
    } else {
        SignalSplashWindow();
    }
}

void TSplashWindow::Close(DWORD lingerMs) {
    if (!thread_) {
        return;
    }
    EndBoxWatch(std::shared_ptr<std::atomic<int>>(shared_, &shared_->BoxesUp));
    WaitForSplashWindow();
    if (const HWND window = shared_->Window.exchange(nullptr)) {
        PostMessageW(window, WM_DESTROY, lingerMs, 0);
    }
}

HWND TSplashWindow::Window() const {
    return shared_->Window.load();
}
