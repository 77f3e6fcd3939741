#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

// A timer of the main thread's message loop; it ticks in every loop that serves messages, modal ones too.
class TTimer {
public:
    TTimer();
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Milliseconds; a change starts the count again.
    void SetInterval(int interval);
    std::intptr_t Tag = 0;
    std::function<void(TTimer& sender)> OnTimer;

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD);
    void Restart();

    bool enabled_ = false;
    int interval_ = 1000;
    UINT_PTR id_ = 0;
};
