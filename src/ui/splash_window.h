#pragma once

#include <windows.h>

#include "core/win/handle.h"
#include "toolkit/gdi_handles.h"
#include "toolkit/png_reader.h"

#include <atomic>
#include <cstdint>
#include <memory>

// How the splash picture pulses while it is shown and fades when it closes.
struct TSplashAnimation {
    int Delay = 50; // milliseconds between two alpha steps
    int AlphaLow = 30;
    int AlphaHigh = 180;
    int AlphaStep = 15;
    // 0 still, 1 a repeated fade-down, 2 a pulse between low and high, 3 a single fade-in
    int Mode = 2;
    // On closing, fade down to 0 rather than to AlphaLow.
    bool FadeOnClose = true;
};

// Where the animation stands.
struct TSplashFade {
    int Alpha = 0;
    int Step = 0;
    int Low = 0;
    bool Closing = false;
};

enum class TSplashStep { Show, Wait, End };

TSplashFade StartSplashFade(const TSplashAnimation& animation);
void BeginSplashClose(TSplashFade& fade, const TSplashAnimation& animation);
// Turns the fade at its bounds as the mode wants. Show: show Alpha, then add Step; Wait: nothing to animate;
// End: the closing fade is over.
TSplashStep NextSplashStep(TSplashFade& fade, const TSplashAnimation& animation);

// A colour value weighted by its alpha, truncated, as a layered window wants it. The factor is kept as a double and
// the product formed exactly, so that 255 at alpha 128 gives 127.
std::uint8_t PremultiplyChannel(std::uint8_t value, std::uint8_t alpha);

// The splash picture in the middle of the screen while the main window builds itself. Its own thread creates the
// layered window and animates it, so that it keeps pulsing while the main thread is busy; other threads only post to
// it. The object may go as soon as it is closed: the thread works on its own copy of the picture.
class TSplashWindow {
public:
    // The program's picture "SPLASHPNG".
    TSplashWindow();
    // A picture of the caller's; one that did not decode shows nothing.
    explicit TSplashWindow(const TDecodedPng& picture, const TSplashAnimation& animation = {});
    // Closes with a linger of 1000 ms, without waiting for the thread.
    ~TSplashWindow();
    TSplashWindow(const TSplashWindow&) = delete;
    TSplashWindow& operator=(const TSplashWindow&) = delete;

    // Starts the thread once; waits first until an earlier splash has its window.
    void Show();
    // Waits until the window exists, then lets it fade out, stay invisible for the linger time and go.
    void Close(DWORD lingerMs);

    HWND Window() const;
    // The thread, or null before the first showing. It ends with the linger time as its code, or -1 when it gave up.
    HANDLE Thread() const { return thread_.Get(); }
    DWORD ThreadId() const { return threadId_; }

private:
    struct TShared {
        std::atomic<HWND> Window = nullptr;
        // Boxes of the showing thread now up, which the splash gives way to.
        std::atomic<int> BoxesUp = 0;
    };

    TSplashAnimation animation_;
    std::shared_ptr<const TBitmap> picture_;
    std::shared_ptr<TShared> shared_ = std::make_shared<TShared>();
    TKernelHandle thread_;
    DWORD threadId_ = 0;
};

// The picture as a 32-bit top-down DIB section with premultiplied alpha; null when the picture is empty.
TBitmap PremultipliedBitmap(const TDecodedPng& picture);
// The program's PNG resource of that name, decoded; empty with a reason when it is missing.
TDecodedPng LoadPngResource(const wchar_t* name);
