#include "toolkit/static_text.h"

#include "toolkit/gdi_handles.h"

TStaticText::TStaticText(TWinControl& parent, const std::wstring& text)
    : TWinControl(parent, {WC_STATICW, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, text}) {
    SetBounds(0, 0, 65, 13);
    FitToText();
}

void TStaticText::FontChanged() {
    TWinControl::FontChanged();
    FitToText();
}

void TStaticText::FitToText() {
    const TWindowDC screen = ClientDC(nullptr);
    const HDC dc = screen.Get().Dc;
    const TSelect font(dc, FontHandle());
    RECT rect{0, 0, Width(), 0};
    const std::wstring text = Text().empty() ? L" " : Text();
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SetBounds(Left(), Top(), rect.right, rect.bottom);
}
