#include "toolkit/speed_button.h"

TSpeedButton::TSpeedButton(TWinControl& parent, const std::wstring& caption) : TControl(&parent) {
    text_ = caption;
    SetBounds(0, 0, 23, 22);
}

void TSpeedButton::SetDown(bool down) {
    if (GroupIndex == 0) {
        down = false;
    }
    if (down == down_) {
        return;
    }
    if (!down && !AllowAllUp) {
        // Without AllowAllUp only another button of the group raises this one.
        return;
    }
    down_ = down;
    if (down) {
        for (const auto& sibling : Parent()->Controls()) {
            auto* button = dynamic_cast<TSpeedButton*>(sibling.get());
            if (button != nullptr && button != this && button->GroupIndex == GroupIndex && button->down_) {
                button->down_ = false;
                button->Invalidate();
            }
        }
    }
    Invalidate();
}

void TSpeedButton::SetGlyph(TIconHandle glyph) {
    glyph_ = std::move(glyph);
    Invalidate();
}

void TSpeedButton::Click() {
    if (GroupIndex != 0) {
        if (!down_) {
            SetDown(true);
        } else if (AllowAllUp) {
            down_ = false;
            Invalidate();
        }
    }
    TControl::Click();
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == TMouseButton::Left) {
        // The button makes its own clicks on release, also for the second press of a double click.
        clickPending_ = false;
        pressed_ = pressedInside_ = true;
        Invalidate();
    }
    TControl::MouseDown(button, shift, x, y);
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y) {
    if (pressed_) {
        const RECT client = ClientRect();
        const bool inside = PtInRect(&client, {x, y}) != 0;
        if (inside != pressedInside_) {
            pressedInside_ = inside;
            Invalidate();
        }
    }
    TControl::MouseMove(shift, x, y);
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == TMouseButton::Left && pressed_) {
        const bool clicked = pressedInside_;
        pressed_ = pressedInside_ = false;
        Invalidate();
        if (clicked) {
            Click();
        }
    }
    TControl::MouseUp(button, shift, x, y);
}

void TSpeedButton::Paint(HDC dc) {
    RECT rect = ClientRect();
    const bool sunk = down_ || (pressed_ && pressedInside_);
    const TBrush face = SolidBrush(Color());
    FillRect(dc, &rect, face.Get());
    if (!Flat || sunk) {
        DrawEdge(dc, &rect, sunk ? (Flat ? BDR_SUNKENOUTER : EDGE_SUNKEN) : (Flat ? BDR_RAISEDINNER : EDGE_RAISED),
                 BF_RECT | BF_ADJUST);
    }
    const int shiftBy = sunk ? 1 : 0;
    OffsetRect(&rect, shiftBy, shiftBy);
    if (glyph_) {
        const int left = text_.empty() ? (rect.left + rect.right - GlyphSize) / 2 : rect.left + 2;
        const int top = (rect.top + rect.bottom - GlyphSize) / 2;
        if (Enabled()) {
            DrawIconEx(dc, left, top, glyph_.Get(), GlyphSize, GlyphSize, 0, nullptr, DI_NORMAL);
        } else {
            // Grey and embossed, as the system draws what cannot be used.
            DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(glyph_.Get()), 0, left, top, GlyphSize, GlyphSize,
                       DST_ICON | DSS_DISABLED);
        }
        if (!text_.empty()) {
            rect.left = left + GlyphSize + 4;
        }
    }
    if (!text_.empty()) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, Enabled() ? Font().Color : GetSysColor(COLOR_GRAYTEXT));
        DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &rect,
                  (glyph_ ? DT_LEFT : DT_CENTER) | DT_VCENTER | DT_SINGLELINE);
    }
}
