/*
 * Lets a test operate a modal dialog that blocks its own thread. The driver's thread polls the
 * windows of the thread that constructed it until a visible dialog turns up, then runs the given
 * steps on it. The free functions serve those steps: they wait, find controls and read text,
 * position and colour.
 */
#include "dialog_driver.h"

#include "toolkit/gdi_handles.h"

#include <array>

namespace {

// #32770 is the system's window class for dialogs. Returning FALSE ends the enumeration, so the
// first visible one is kept.
BOOL CALLBACK TakeShownDialog(HWND window, LPARAM found) {
    std::array<wchar_t, 16> className{};
    GetClassNameW(window, className.data(), static_cast<int>(className.size()));
    if (std::wstring(className.data()) == L"#32770" && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

struct TSearch {
    const wchar_t* ClassName;
    int Id;
    HWND Found = nullptr;
};

BOOL CALLBACK TakeMatchingChild(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<TSearch*>(data);
    std::array<wchar_t, 64> className{};
    GetClassNameW(window, className.data(), static_cast<int>(className.size()));
    if (std::wstring(className.data()) == search.ClassName && (search.Id == 0 || GetDlgCtrlID(window) == search.Id)) {
        search.Found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

// The thread id is taken here, on the constructing thread; inside the lambda it would be the
// driver's own.
TDialogDriver::TDialogDriver(std::function<void(HWND dialog)> steps) : ownerThread_(GetCurrentThreadId()) {
    thread_ = std::thread([this, steps = std::move(steps)] {
        HWND dialog = nullptr;
        // The wait has a time limit, so Finish can still join when no dialog comes.
        const bool shown = WaitFor([&] {
            EnumThreadWindows(ownerThread_, TakeShownDialog, reinterpret_cast<LPARAM>(&dialog));
            return dialog != nullptr;
        });
        if (shown) {
            found_ = true;
            steps(dialog);
        }
    });
}

TDialogDriver::~TDialogDriver() {
    // Destroying a std::thread that is still joinable would terminate the process.
    Finish();
}

bool TDialogDriver::Finish() {
    if (thread_.joinable()) {
        thread_.join();
    }
    return found_;
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    // The condition is tried before the clock, so it is checked at least once even with a timeout
    // of 0.
    while (!condition()) {
        if (GetTickCount64() > end) {
            return false;
        }
        Sleep(10);
    }
    return true;
}

HWND FindDescendant(HWND parent, const wchar_t* className, int id) {
    TSearch search{className, id};
    EnumChildWindows(parent, TakeMatchingChild, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

std::wstring WindowText(HWND window) {
    std::array<wchar_t, 512> text{};
    GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    return text.data();
}

RECT RectInParent(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    if (const HWND parent = GetAncestor(window, GA_PARENT); parent != GetDesktopWindow()) {
        // The rectangle is mapped as its two corner points, hence the count of 2.
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    }
    return rect;
}

COLORREF PixelOf(HWND window, int x, int y) {
    const TWindowDC dc = ClientDC(window);
    return GetPixel(dc.Get().Dc, x, y);
}
