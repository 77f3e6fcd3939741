#include "toolkit/splitter.h"

TSplitter::TSplitter(TWinControl& parent, TAlign align) : TControl(&parent) {
    SetBounds(0, 0, 3, 3);
    SetAlign(align);
    SetCursor(Horizontal() ? Cursors::SizeWE : Cursors::SizeNS);
}

TControl* TSplitter::ResizedControl() const {
    for (const auto& sibling : Parent()->Controls()) {
        const TControl& c = *sibling;
        if (&c == this || !c.Visible() || c.Align() != Align()) {
            continue;
        }
        const bool touches =
            (Align() == TAlign::Left && c.Right() == Left()) || (Align() == TAlign::Right && c.Left() == Right()) ||
            (Align() == TAlign::Top && c.Bottom() == Top()) || (Align() == TAlign::Bottom && c.Top() == Bottom());
        if (touches) {
            return sibling.get();
        }
    }
    return nullptr;
}

int TSplitter::Room() const {
    // What the edge-aligned children leave of the parent along the splitter's axis.
    const TBounds area = Parent()->AlignArea();
    int room = Horizontal() ? area.Width : area.Height;
    for (const auto& sibling : Parent()->Controls()) {
        const TAlign align = sibling->Align();
        if (!sibling->Visible()) {
            continue;
        }
        if (Horizontal() && (align == TAlign::Left || align == TAlign::Right)) {
            room -= sibling->Width();
        } else if (!Horizontal() && (align == TAlign::Top || align == TAlign::Bottom)) {
            room -= sibling->Height();
        }
    }
    return room;
}

void TSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TControl::MouseDown(button, shift, x, y);
    if (button != TMouseButton::Left || (control_ = ResizedControl()) == nullptr) {
        return;
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    startMouse_ = Horizontal() ? cursor.x : cursor.y;
    startSize_ = SizeOf(*control_);
    maxSize_ = startSize_ + Room() - MinSize;
    moved_ = false;
}

void TSplitter::MouseMove(TShiftState shift, int x, int y) {
    TControl::MouseMove(shift, x, y);
    if (control_ == nullptr) {
        return;
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    int delta = (Horizontal() ? cursor.x : cursor.y) - startMouse_;
    if (Align() == TAlign::Right || Align() == TAlign::Bottom) {
        delta = -delta;
    }
    int size = std::min(startSize_ + delta, std::max(maxSize_, MinSize));
    if (size < MinSize) {
        size = AutoSnap && size < MinSize / 2 ? 0 : MinSize;
    }
    bool accept = true;
    if (OnCanResize) {
        OnCanResize(*this, size, accept);
    }
    if (!accept || size == SizeOf(*control_)) {
        return;
    }
    if (Horizontal()) {
        control_->SetWidth(size);
    } else {
        control_->SetHeight(size);
    }
    moved_ = true;
    if (Parent()->Handle() != nullptr) {
        UpdateWindow(Parent()->Handle());
    }
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    const bool moved = std::exchange(moved_, false);
    control_ = nullptr;
    if (moved && OnMoved) {
        OnMoved(*this);
    }
    TControl::MouseUp(button, shift, x, y);
}

void TSplitter::Paint(HDC dc) {
    const TBrush face = SolidBrush(Color());
    const RECT rect = ClientRect();
    FillRect(dc, &rect, face.Get());
}
