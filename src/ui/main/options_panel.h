#pragma once

#include <windows.h>

#include "toolkit/control.h"

#include <functional>
#include <string>

struct TMainParts;
class TCheckBox;

// Sets or clears the flat style of every push button and check box below a control.
void SetButtonsFlat(TWinControl& parent, bool flat);

// The cursor of a control and of its direct children, shown at once.
void SetCursorAll(TWinControl& control, TCursor cursor);

// Where the options contents stand when dragged to `top`: never a gap above them, nor below them while they are
// taller than the panel.
int DraggedContentsTop(int top, int panelHeight, int contentsHeight);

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

    // Drag scrolling of the options contents, by any free spot of them; `screenY` is the pointer's.
    void PanelMainHelperMouseDown(TMouseButton button, int screenY);
    void PanelMainHelperMouseMove(TShiftState shift, int screenY);
    void PanelMainHelperMouseUp(TMouseButton button);
    bool Dragging() const { return dragging_; }

    // Shows the restart notice; a test puts its own in.
    std::function<void(HWND owner, const char* text, const char* caption, UINT flags)> ShowNotice;

private:
    TCheckBox& Box(const wchar_t* name) const;

    TMainParts& parts_;
    bool dragging_ = false;
    // At the grab: the pointer's screen y less the contents' top.
    int grabY_ = 0;
};
