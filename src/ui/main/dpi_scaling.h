#pragma once

#include <windows.h>

struct TMainParts;
class TControl;
class TWinControl;

// m(x) of the scaling: x at the new DPI, for a length laid out at the old one.
int ScaleLength(int value, int newDpi, int oldDpi);

// Scaling of the windows by the "dpi" setting. The windows are laid out for 96 dpi and do not scale themselves; a
// setting of 0 or more scales them once, at the main window's first showing.
class TDpiScaling {
public:
    static constexpr int DesignDpi = 96;

    explicit TDpiScaling(TMainParts& parts);

    // Negative: as laid out; 0: to the display's DPI; another value: to that DPI.
    void ApplyDpiSetting();
    // The DPI of the application's window where the system tells it, else of the main window's DC.
    int CurrentDpi() const;
    // Every form of the program from its design DPI to the target, then the thumbnail size.
    void ScaleAllForms(int target);
    // The control, then its children in order.
    static void ScaleWinControl(TWinControl& control, int newDpi, int oldDpi);
    // One control's bounds by its alignment and anchors, its own font and the sizes of its kind.
    static void ScaleControl(TControl& control, int newDpi, int oldDpi);

private:
    TMainParts& parts_;
};
