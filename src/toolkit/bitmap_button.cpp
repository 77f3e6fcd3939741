/*
 * Draws a push button by hand: with BS_OWNERDRAW Windows sends WM_DRAWITEM to the parent, whose
 * Reflect passes it to DrawItem here. The setters store a value and invalidate, so a new look
 * appears at the next paint.
 */
#include "toolkit/bitmap_button.h"

TBitBtn::TBitBtn(TWinControl& parent, const std::wstring& caption) : TButton(parent, caption, BS_OWNERDRAW) {}

void TBitBtn::SetGlyph(TIconHandle glyph, int size) {
    glyph_ = std::move(glyph);
    glyphSize_ = size;
    Invalidate();
}

void TBitBtn::SetFlat(bool flat) {
    flat_ = flat;
    Invalidate();
}

bool TBitBtn::DrawItem(DRAWITEMSTRUCT& item) {
    const HDC dc = item.hDC;
    RECT rect = item.rcItem;
    const bool pushed = (item.itemState & ODS_SELECTED) != 0;
    UINT state = DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0) | (flat_ ? DFCS_FLAT : 0);
    if ((item.itemState & ODS_DISABLED) != 0) {
        state |= DFCS_INACTIVE;
    }
    DrawFrameControl(dc, &rect, DFC_BUTTON, state);
    const std::wstring caption = Text();
    SelectObject(dc, FontHandle());
    RECT measured{};
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &measured, DT_SINGLELINE | DT_CALCRECT);
    // The gap counts only when there is both a picture and a caption. A 16 pixel glyph, Spacing 4
    // and a 40 pixel text make 60, which centred in a width of 100 starts at 20.
    const int contentWidth = glyphSize_ + (glyph_ && !caption.empty() ? Spacing : 0) + measured.right;
    int left = Margin >= 0 ? rect.left + Margin : (rect.left + rect.right - contentWidth) / 2;
    // The frame is already drawn, so the shift moves only the content, as if pressed in.
    if (pushed) {
        OffsetRect(&rect, 1, 1);
        ++left;
    }
    if (glyph_) {
        DrawIconEx(dc, left, (rect.top + rect.bottom - glyphSize_) / 2, glyph_.Get(), glyphSize_, glyphSize_, 0,
                   nullptr, DI_NORMAL);
        left += glyphSize_ + Spacing;
    }
    RECT text{left, rect.top, rect.right, rect.bottom};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor((item.itemState & ODS_DISABLED) != 0 ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_SINGLELINE | DT_VCENTER);
    if ((item.itemState & ODS_FOCUS) != 0) {
        RECT focus = item.rcItem;
        InflateRect(&focus, -4, -4);
        DrawFocusRect(dc, &focus);
    }
    return true;
}
