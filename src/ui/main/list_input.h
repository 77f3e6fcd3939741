#pragma once

#include <windows.h>

#include "toolkit/control.h"

#include <optional>
#include <string>
#include <string_view>

struct TMainParts;

// A number typed into an option box: a full stop as the decimal point, leading blanks and a sign allowed, rounded to
// two decimals (halves to even). None when the text is not a number as a whole.
std::optional<double> ParseRounded(std::wstring_view text);

// The hover-time box keeps digits, control keys and the punctuation below "9", and one "-".
bool HoverTimeKeeps(wchar_t key, std::wstring_view text);

// The file list's keys, mouse and look options, and the options panel's hide and show.
class TListInput {
public:
    // Wires the list's key, mouse and double-click events and the "List View" look boxes, and applies their look.
    explicit TListInput(TMainParts& parts);
    ~TListInput();
    TListInput(const TListInput&) = delete;
    TListInput& operator=(const TListInput&) = delete;

    void FolderListViewKeyDown(WORD& key, TShiftState shift);
    void FolderListViewKeyUp(WORD& key, TShiftState shift);
    void FolderListViewMouseUp(TMouseButton button);
    void FolderListViewDblClick();
    // Before the list's items change, the workers that hold rows are freed; the change always goes on.
    void FolderListViewChanging(bool& allow);
    void RunDoubleClickAction();
    void SelectAllFiles();

    void miCopytoClipboardClick();
    void ShowOptionsPanelClick();
    void ButtonShowClick();
    void ButtonHideClick();
    void SpeedButtonHideClick();
    void PanelMainExit();

    // The list's look from the "List View" boxes, and the two presets that set them.
    void ApplyListLook();
    void ApplyLookPreset(bool handPoint, bool underlineHot, bool underlineCold, bool hotTrack);
    void CheckBoxFlatClick();
    void CheckBoxLHotTrackClick();
    void CheckBoxHandPontClick();
    void CheckBoxUnderlineHotClick();
    void CheckBoxUnderlineColdClick();
    void RadioButtonL9XClick();
    void RadioButtonLXPClick();
    // "Double click" and its action: the box enables the choice, and the chosen open command is the menu's default.
    void CheckBoxDblClickClick();
    void ComboBoxDblClickChange();
    void EditHoverTimeKeyPress(wchar_t& key);
    void EditHoverTimeKeyDown(WORD& key);
    void CheckBoxMessagesClick();

    // The splitters' limits, each given the new size of the pane that it resizes.
    void SplitterCanResize(int& newSize, bool& accept);
    void Splitter1CanResize(int newSize, bool& accept) const;
    void Splitter2CanResize(int& newSize, bool& accept) const;
    // Keeps the main splitter at its smallest left position when the window shrinks.
    void FormResize();
    // A wheel turn anywhere in the window: with Ctrl alone it steps the plane slider, down to the next plane.
    void FormMouseWheel(TShiftState shift, int delta);
    void FormMouseWheelDown(TShiftState shift);
    void FormMouseWheelUp(TShiftState shift);

private:
    static LRESULT CALLBACK WheelHookProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ListSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                             DWORD_PTR data);

    void LookBoxClick(bool inPresets);

    TMainParts& parts_;
    // The control that had the focus when the options panel was last shown.
    TWinControl* panelReturnFocus_ = nullptr;
    // Set while a preset sets the look boxes: the radios are synchronised once, at the end.
    bool applyingPreset_ = false;
    // The last width that the main splitter accepted for the left pane.
    int lastSplitterSize_ = 0;
    // Sees every wheel message of the thread before the control with the focus takes it.
    HHOOK wheelHook_ = nullptr;
};
