/*
 * Measures and draws a caption with the system's text routine. Changes that can alter its size go
 * through AdjustSize, which measures with the same DrawFlags that Paint draws with, so the box and
 * the letters agree. Alignment and layout only move the text inside the box, so their setters just
 * ask for a repaint.
 */
#include "toolkit/label.h"

#include "toolkit/control.h"

TLabel::TLabel(TWinControl& parent, const std::wstring& caption) : TControl(&parent) {
    text_ = caption;
    SetBounds(0, 0, 65, 13);
    AdjustSize();
}

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    AdjustSize();
}

void TLabel::SetWordWrap(bool wordWrap) {
    wordWrap_ = wordWrap;
    AdjustSize();
    Invalidate();
}

void TLabel::SetAlignment(TTextAlign alignment) {
    alignment_ = alignment;
    Invalidate();
}

void TLabel::SetLayout(TTextLayout layout) {
    layout_ = layout;
    Invalidate();
}

void TLabel::SetTransparent(bool transparent) {
    transparent_ = transparent;
    Invalidate();
}

void TLabel::SetShowAccelChar(bool show) {
    showAccelChar_ = show;
    AdjustSize();
    Invalidate();
}

void TLabel::FontChanged() {
    TControl::FontChanged();
    AdjustSize();
}

UINT TLabel::DrawFlags() const {
    // A caption keeps the lines that it holds; word wrap breaks them further.
    UINT flags = DT_EXPANDTABS;
    if (wordWrap_) {
        flags |= DT_WORDBREAK;
    }
    if (!showAccelChar_) {
        flags |= DT_NOPREFIX;
    }
    if (alignment_ == TTextAlign::Center) {
        flags |= DT_CENTER;
    } else if (alignment_ == TTextAlign::Right) {
        flags |= DT_RIGHT;
    }
    return flags;
}

void TLabel::AdjustSize() {
    if (!autoSize_ || Parent() == nullptr) {
        return;
    }
    const TWindowDC screen = ClientDC(nullptr);
    const HDC dc = screen.Get().Dc;
    const TSelect font(dc, FontHandle());
    RECT rect{0, 0, wordWrap_ ? Width() : 0, 0};
    // An empty caption is measured as one space, so the label keeps the height of a line instead
    // of collapsing.
    const std::wstring text = text_.empty() ? L" " : text_;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DrawFlags() | DT_CALCRECT);
    int left = Left();
    // The right edge stays put: at left 100 and width 65, a text 40 wide moves the left to 125,
    // and 125 + 40 is still 165.
    if (alignment_ == TTextAlign::Right) {
        left += Width() - rect.right;
    }
    SetBounds(left, Top(), rect.right, rect.bottom);
}

void TLabel::Paint(HDC dc) {
    RECT rect = ClientRect();
    if (!transparent_) {
        const TBrush brush = SolidBrush(Color());
        FillRect(dc, &rect, brush.Get());
    }
    SetBkMode(dc, TRANSPARENT);
    UINT flags = DrawFlags();
    // The measuring works on a copy, as DT_CALCRECT overwrites its rectangle. With a height of 40
    // and text 13 high, room is 27: the top moves to 13 for Center and to 27 for Bottom.
    if (layout_ != TTextLayout::Top) {
        RECT measured = rect;
        DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &measured, flags | DT_CALCRECT);
        const int room = rect.bottom - measured.bottom;
        rect.top += layout_ == TTextLayout::Center ? room / 2 : room;
    }
    if (!Enabled()) {
        // The etched look of disabled text: a light copy below and right of a shadow.
        RECT offset = rect;
        OffsetRect(&offset, 1, 1);
        // The light copy goes first, so that the shadow covers it where the two overlap.
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &offset, flags);
        SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    } else {
        SetTextColor(dc, Font().Color);
    }
    DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &rect, flags);
}
