#pragma once

#include "toolkit/control.h"

#include <commctrl.h>
#include <functional>

class TEdit;

// Arrows beside a text box that step the number in it; the text box's OnChange follows each step.
class TUpDown : public TWinControl {
public:
    explicit TUpDown(TWinControl& parent);

    void SetAssociate(TEdit& edit);
    int Min() const;
    int Max() const;
    void SetRange(int min, int max);
    int Position() const;
    void SetPosition(int position);
    void SetIncrement(int increment);

    // After each step by the arrows, with its direction.
    std::function<void(TUpDown& sender, bool up)> OnClick;
    bool Notify(NMHDR& header, LRESULT& result) override;
    bool Scrolled(WORD code) override;

private:
    bool lastUp_ = true;
};
