#pragma once

#include <windows.h>

#include "toolkit/control.h"

#include <functional>
#include <string>

struct TMainParts;
class TCheckBox;

// Sets or clears the flat style of every push button and check box below a control.
void SetButtonsFlat(TWinControl& parent, bool flat);

// The sliding options panel's automatic show and hide, and the option handlers that no other part of the window owns.
class TOptionsPanel {
public:
    explicit TOptionsPanel(TMainParts& parts);

    // The panel part of a mouse move over the form or the file list: `x` in the reporting control.
    void FormMouseMove(TShiftState shift, int x);
    void CheckBoxAlwaysClick();
    void EditHoverTimeExit();
    void CheckBoxTitleBarClick();
    void CheckBoxFlatButtonsClick();
    void CheckBoxDenyMIClick();
    void CheckBoxHideEmptyClick();
    void CheckBoxMethodClick();
    void RadioButtonThumbnailsMouseUp(TMouseButton button);
    void CheckBoxHQiconsMouseUp(TMouseButton button);
    void CheckBoxRenderThumbClick();

    // Shows the restart notice; a test puts its own in.
    std::function<void(HWND owner, const char* text, const char* caption, UINT flags)> ShowNotice;

private:
    TCheckBox& Box(const wchar_t* name) const;

    TMainParts& parts_;
};
