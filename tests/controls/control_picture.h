#pragma once

#include <windows.h>

#include "toolkit/control.h"
#include "toolkit/dib_surface.h"

#include <functional>

// A windowed control's picture as it paints its client area, taken in memory rather than from the screen.
class TControlPicture {
public:
    explicit TControlPicture(TWinControl& control);

    COLORREF At(int x, int y) const;
    // Pixels of the rectangle for which the test holds.
    int Count(const RECT& area, const std::function<bool(COLORREF)>& test) const;

private:
    TDibSurface surface_;
};

bool IsDark(COLORREF color);

// Threads of this process that run now.
int ProcessThreadCount();

// When CANDORIX_HOLD names a file, serves messages until that file exists, so that the desktop can be looked at.
void HoldForLook();
