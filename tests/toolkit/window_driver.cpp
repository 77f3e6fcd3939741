/*
 * Injects keyboard and mouse input through SendInput, as a user would give it, and serves the
 * application's messages so that the input takes effect. Most helpers move the pointer or send
 * their events and then call PumpPending, so a caller can check the result straight away. TypeKeys
 * does not pump, which lets other threads use it. The input goes to whatever window has the focus
 * or lies under the pointer, so the target must be shown first.
 */
#include "window_driver.h"

#include "toolkit/application.h"

#include <cstdlib>
#include <vector>

namespace {

void SendKey(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof(input));
}

// The button's value is the index into both tables, so their order must match that of
// TMouseButton.
void SendButton(TMouseButton button, bool up) {
    static constexpr DWORD downs[] = {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_MIDDLEDOWN};
    static constexpr DWORD ups[] = {MOUSEEVENTF_LEFTUP, MOUSEEVENTF_RIGHTUP, MOUSEEVENTF_MIDDLEUP};
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = (up ? ups : downs)[static_cast<int>(button)];
    SendInput(1, &input, sizeof(input));
}

} // namespace

bool PumpUntil(const std::function<bool()>& condition, int timeoutMs) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    // The condition is tested before the time, so one that already holds succeeds even with a
    // timeout of zero.
    while (!condition()) {
        if (GetTickCount64() > end) {
            return false;
        }
        if (!Application().ProcessMessage()) {
            // With nothing to serve, sleeps until input arrives or 10 ms pass. That avoids a busy
            // loop and still notices a condition that changes without a message.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }
    return true;
}

void PumpPending() {
    // Input injected a moment ago reaches the queue through the window server; a short round trip lets it arrive.
    for (int round = 0; round < 5; ++round) {
        Application().ProcessMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    Application().ProcessMessages();
}

void PressKey(WORD key, std::initializer_list<WORD> held) {
    for (WORD modifier : held) {
        SendKey(modifier, false);
    }
    SendKey(key, false);
    SendKey(key, true);
    // Modifiers go up in reverse order, after the key itself: Ctrl and Shift with D gives Ctrl,
    // Shift, D down, then D, Shift, Ctrl up.
    for (auto it = std::rbegin(held); it != std::rend(held); ++it) {
        SendKey(*it, true);
    }
    PumpPending();
}

void TypeKeys(std::initializer_list<WORD> keys) {
    for (WORD key : keys) {
        SendKey(key, false);
        SendKey(key, true);
    }
}

void MoveMouse(POINT screen) {
    SetCursorPos(screen.x, screen.y);
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute moves run from 0 to 65535 across the primary screen. At a width of 1920, x 1919
    // becomes 65535 and x 960 becomes 32785.
    input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof(input));
    PumpPending();
}

void PressMouse(POINT screen, TMouseButton button) {
    MoveMouse(screen);
    SendButton(button, false);
    PumpPending();
}

void ReleaseMouse(POINT screen, TMouseButton button) {
    MoveMouse(screen);
    SendButton(button, true);
    PumpPending();
}

void ClickMouse(POINT screen, TMouseButton button, std::initializer_list<WORD> held, bool twice) {
    MoveMouse(screen);
    for (WORD modifier : held) {
        SendKey(modifier, false);
    }
    // Both clicks of a double click are sent without serving messages between them, so that they
    // follow closely enough to count as one.
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
        SendButton(button, false);
        SendButton(button, true);
    }
    for (auto it = std::rbegin(held); it != std::rend(held); ++it) {
        SendKey(*it, true);
    }
    PumpPending();
}

void TurnWheel(POINT screen, int notches, std::initializer_list<WORD> held) {
    MoveMouse(screen);
    for (WORD modifier : held) {
        SendKey(modifier, false);
    }
    // The sign gives the direction and the size the number of events: -3 sends three events of
    // -120. Zero turns nothing, though the pointer still moves and the modifiers are pressed.
    for (int i = 0; i < std::abs(notches); ++i) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = MOUSEEVENTF_WHEEL;
        // The field is unsigned, so a turn toward the user is stored wrapped round: -120 becomes
        // 4294967176.
        input.mi.mouseData = static_cast<DWORD>(notches > 0 ? WHEEL_DELTA : -WHEEL_DELTA);
        SendInput(1, &input, sizeof(input));
    }
    for (auto it = std::rbegin(held); it != std::rend(held); ++it) {
        SendKey(*it, true);
    }
    PumpPending();
}

POINT CentreOf(const TControl& control) {
    return control.ClientToScreen({control.Width() / 2, control.Height() / 2});
}
