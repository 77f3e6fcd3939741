#pragma once

#include <windows.h>

#include "toolkit/control.h"

#include <functional>
#include <initializer_list>

// Real input for windows on the test desktop, and a wait that serves messages meanwhile.

// Serves the application's messages until the condition holds; false when it did not within the time.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
// Serves what is waiting now, and what that brings, for a moment.
void PumpPending();

void PressKey(WORD key, std::initializer_list<WORD> held = {});
// Presses and releases keys one after another without serving messages: for other threads and modal loops.
void TypeKeys(std::initializer_list<WORD> keys);
void MoveMouse(POINT screen);
void ClickMouse(POINT screen, TMouseButton button = TMouseButton::Left, std::initializer_list<WORD> held = {},
                bool twice = false);
void PressMouse(POINT screen, TMouseButton button);
void ReleaseMouse(POINT screen, TMouseButton button);
// One wheel message a notch; positive turns away from the user (up), negative toward (down).
void TurnWheel(POINT screen, int notches, std::initializer_list<WORD> held = {});

// The centre of a control on the screen.
POINT CentreOf(const TControl& control);
