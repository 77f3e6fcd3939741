#pragma once

#include <windows.h>

#include "toolkit/group_box.h"
#include "toolkit/threads.h"

#include <memory>
#include <mutex>

// The program's own screen cursors that the boxes show: an open hand over a body that scrolls its panel, and a
// closed one while it does. The main window registers both (TApplication::SetCursor).
namespace Cursors {
inline constexpr TCursor Hand = 7;
inline constexpr TCursor HandDragging = 8;
} // namespace Cursors

// Slides a panel to a new top in ten steps, on a thread shared by all folding boxes. It touches the panel only in
// synchronised calls, and not at all once Forget has been told that the panel goes. A request while it moves waits
// for the running move to end and follows it.
class TAnimThread2 {
public:
    TAnimThread2();
    // Stops a move under way and waits for the thread to end, serving synchronised calls meanwhile.
    ~TAnimThread2();
    TAnimThread2(const TAnimThread2&) = delete;
    TAnimThread2& operator=(const TAnimThread2&) = delete;

    void Request(TControl& panel, int targetTop);
    // Drops a panel that is going: no later step moves it.
    void Forget(const TControl& panel);
    // A request is waiting or moving.
    bool Busy() const;

private:
    void Run(TThread& self);
    void Animate();

    TKernelHandle quit_;
    TKernelHandle go_;
    mutable std::mutex lock_;
    TControl* panel_ = nullptr;
    // The panel that the thread moves now.
    TControl* running_ = nullptr;
    int target_ = 0;
    unsigned requests_ = 0;
    int stepTop_ = 0;
    bool stop_ = false;
    // Bumped by Forget, so that a step of a dropped panel does nothing even if a new panel takes its address.
    unsigned generation_ = 0;
    TThread thread_;
};

// A group box that folds up to its caption bar, by a click on the bar, by plus, minus, Left and Right, or by
// SetCollapsed. Boxes are stacked on a panel inside a smaller container: dragging a body scrolls the panel, and a box
// that gains the focus or is unfolded by key slides into view.
class TGroupBoxEx : public TGroupBox {
public:
    explicit TGroupBoxEx(TWinControl& parent, const std::wstring& caption = {});
    ~TGroupBoxEx() override;

    // After every fold and unfold, whatever caused it.
    TNotifyEvent OnExpand;

    // The flat look even with Ctl3D on.
    bool Flat() const { return flat_; }
    void SetFlat(bool on);
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool on);
    bool Collapsed() const { return collapsed_; }
    // Folding animates and unfolding does not; setting the present value runs either again.
    void SetCollapsed(bool collapsed) { SetCollapsedScroll(collapsed, false); }
    // The unfolded height, which an unfolded box takes at once.
    int HeightExpanded() const { return heightExpanded_; }
    void SetHeightExpanded(int height);
    // Insets of the frame and caption bar, 0 to 20 pixels.
    int BorderLR() const { return borderLR_; }
    void SetBorderLR(int value);
    int BorderTB() const { return borderTB_; }
    void SetBorderTB(int value);

    int CollapsedHeight() const;
    // The caption bar as last painted, in client coordinates.
    RECT CaptionRect() const { return captionRect_; }
    bool InCaption(int x, int y) const;
    bool CanScroll() const;
    TCursor BodyCursor() const { return bodyCursor_; }
    // The shared scroll thread, made on first use; null before.
    static TAnimThread2* ScrollAnimation();

    void Paint(HDC dc) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    bool PreviewKey(WORD key, TShiftState shift) override;
    void Enter() override;
    void Exit() override;
    void FocusChanged(TWinControl* focused) override;

protected:
    void Resized() override;

private:
    void SetCollapsedScroll(bool collapsed, bool scroll);
    void ApplyCollapsed(bool scroll);
    void AnimateCollapse();
    void UpdateSiblingCursors();
    TControl* Container() const;
    int DragTop(int y) const;
    void ScrollParentTo(int y, bool animated);
    // The shared animation moves the panel's top there.
    static void AnimateParentScroll(TControl& panel, int top);
    // While dragging the body: the panel follows the cursor at once.
    void DragScroll();
    void ScrollIntoView();
    TWinControl* FindSiblingByTabOrder(int direction) const;

    bool collapsed_ = false;
    bool focusInside_ = false;
    bool flat_ = false;
    bool ctl3D_ = true;
    bool dragging_ = false;
    int borderLR_ = 0;
    int borderTB_ = 0;
    int heightExpanded_ = 0;
    // Screen y of the cursor minus the panel's top when the drag began.
    int dragOffset_ = 0;
    RECT captionRect_{};
    TCursor bodyCursor_ = Cursors::Default;
};

// Colour a moved p percent towards colour b.
COLORREF GroupBoxBlendColors(COLORREF a, COLORREF b, int percent);
