#pragma once

#include <windows.h>

#include "core/photometry.h"
#include "toolkit/form.h"

#include <cstdint>
#include <functional>
#include <string>

// The flag word of the compare window's pictures: background, diagram and its own bit, which the pipeline ignores.
inline constexpr std::int32_t CompareDrawFlags = 1 | 2 | 32;

// What the compare window needs of the main window.
struct TCompareWindowLinks {
    // The record that the main window shows; copied when the window is shown.
    std::function<const tIES&()> CurrentRecord;
    // The caption of the list's focused row, empty when none is focused.
    std::function<std::wstring()> FocusedCaption;
    // The main window's rotation plane, an index into the horizontal angles.
    std::function<int()> PlaneIndex;
    // The main window's drawing of a diagram at a plane, as its own view draws one.
    std::function<int(HDC dc, int width, int height, const tIES& ies, std::int32_t flags, int planeIndex)> Draw;
    // The client width of the main window's diagram.
    std::function<int()> DiagramWidth;
};

// Keeps one file's diagram on screen beside the main window's, so that the two can be compared. Its client area
// stays square.
class TCompareWin : public TForm {
public:
    explicit TCompareWin(TCompareWindowLinks links, TForm* owner = nullptr);

    // A new copy of the main window's record; "Show Compare Window" while the window is open runs it again.
    void FormShow();
    void DrawCompareDiagram(HDC dc);
    void DrawCompareDiagram();
    // The plane that the window draws: the main window's when its record has it, else its own plane of angle 0.
    int PlaneIndex() const;
    const tIES& Record() const { return ies_; }

    void Paint(HDC dc) override;
    void DblClick() override;

private:
    void CanResize(int& width, int& height, bool& resize);

    TCompareWindowLinks links_;
    tIES ies_;
    int lastWidth_ = 0;
    int lastHeight_ = 0;
};

// Shows the window, or gives it a new copy of the record when it is already shown.
void ShowOrRefreshCompareWindow(TCompareWin& window);
