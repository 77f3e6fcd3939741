#pragma once

#include "toolkit/control.h"

#include <functional>

// A drawn bar, aligned to an edge like the control before it, that resizes that control when dragged.
class TSplitter : public TControl {
public:
    explicit TSplitter(TWinControl& parent, TAlign align = TAlign::Left);

    // The smallest size of the resized control and of the room left for the client-aligned one.
    int MinSize = 30;
    // Below MinSize the control snaps shut instead of stopping there.
    bool AutoSnap = true;
    std::function<void(TSplitter& sender, int& newSize, bool& accept)> OnCanResize;
    TNotifyEvent OnMoved;

    // The control that the splitter resizes: the visible sibling with the same alignment that touches it.
    TControl* ResizedControl() const;

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Paint(HDC dc) override;

private:
    bool Horizontal() const { return Align() == TAlign::Left || Align() == TAlign::Right; }
    int SizeOf(const TControl& control) const { return Horizontal() ? control.Width() : control.Height(); }
    int Room() const;

    TControl* control_ = nullptr;
    int startSize_ = 0;
    int startMouse_ = 0;
    int maxSize_ = 0;
    bool moved_ = false;
};
