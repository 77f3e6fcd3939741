#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

// The system's dialogs are modal on the test's thread, so a second thread finds them and works them meanwhile.
class TDialogDriver {
public:
    // `steps` runs on the driver's thread with the dialog's window, once the test's thread shows one.
    explicit TDialogDriver(std::function<void(HWND dialog)> steps);
    ~TDialogDriver();
    TDialogDriver(const TDialogDriver&) = delete;
    TDialogDriver& operator=(const TDialogDriver&) = delete;

    // Waits for the thread; false when no dialog appeared.
    bool Finish();

private:
    DWORD ownerThread_;
    std::atomic<bool> found_{false};
    std::thread thread_;
};

// Polls the condition on the driver's thread; false when it did not hold within the time.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000);

// The first child of a class (and id, unless 0) anywhere below `parent`.
HWND FindDescendant(HWND parent, const wchar_t* className, int id = 0);
std::wstring WindowText(HWND window);
// A window's rectangle in its parent's client coordinates (the screen's for a top-level window).
RECT RectInParent(HWND window);
// The colour of a pixel of a window's client area, as the screen shows it.
COLORREF PixelOf(HWND window, int x, int y);
