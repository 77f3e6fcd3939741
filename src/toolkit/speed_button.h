#pragma once

#include "toolkit/control.h"
#include "toolkit/gdi_handles.h"

// A drawn button that can stay down. Buttons of one parent with the same GroupIndex (above 0) are down one at a time;
// with AllowAllUp a click may raise the one that is down. Setting Down fires nothing.
class TSpeedButton : public TControl {
public:
    explicit TSpeedButton(TWinControl& parent, const std::wstring& caption = {});

    int GroupIndex = 0;
    bool AllowAllUp = false;
    bool Flat = false;
    bool Down() const { return down_; }
    void SetDown(bool down);
    void SetGlyph(TIconHandle glyph);
    int GlyphSize = 16;

    void Click() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Paint(HDC dc) override;

private:
    bool down_ = false;
    bool pressed_ = false;
    bool pressedInside_ = false;
    TIconHandle glyph_;
};
