#pragma once

#include "toolkit/control.h"
#include "toolkit/dib_surface.h"
#include "toolkit/gdi_handles.h"

// A picture drawn on its parent: a 32-bit surface or an icon.
class TImage : public TControl {
public:
    explicit TImage(TWinControl& parent) : TControl(&parent) { SetBounds(0, 0, 105, 105); }

    // The picture, which the program may draw into; call Invalidate after a change.
    TDibSurface& Picture() { return picture_; }
    void SetPicture(TDibSurface picture);
    void SetIcon(TIconHandle icon);
    HICON Icon() const { return icon_.Get(); }
    // Scales the picture to the control, keeping its proportions when asked.
    bool Stretch = false;
    bool Proportional = false;
    bool Center = false;

    void Paint(HDC dc) override;

private:
    RECT Destination(int width, int height) const;

    TDibSurface picture_;
    TIconHandle icon_;
};
