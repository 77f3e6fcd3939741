#pragma once

#include "toolkit/control.h"

// A drawn area whose picture OnPaint makes whenever the parent paints it.
class TPaintBox : public TControl {
public:
    explicit TPaintBox(TWinControl& parent) : TControl(&parent) { SetBounds(0, 0, 105, 105); }

    TPaintEvent OnPaint;
    void Paint(HDC dc) override {
        if (OnPaint) {
            OnPaint(*this, dc);
        }
    }
};
