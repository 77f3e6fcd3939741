/*
 * Runs a trackbar whose ticks stand still while its labels slide, so that the current label always
 * stands over its own tick. UpdateLayout turns the settings into the geometry and the slider
 * region; painting, hit tests and the mapping from mouse to position all read those results. Keys,
 * wheel and drags end in SetPosition, which either jumps or starts a thread that moves displayed_
 * along a spring by synchronised calls. The picture is composed off screen as a whole and then
 * copied to the window. An update lock holds back layout and painting until its outermost release.
 */
#include "controls/slider.h"

#include "core/number_text.h"
#include "pictures/bitmap_holders.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

int Rnd(double value) {
    return static_cast<int>(RoundHalfEven(value));
}

// Stores the value and tells whether it differed, so that setters lay out and paint only on a real
// change. A setter that limits its input passes the limited value, and that is what is compared.
template <typename T>
bool Change(T& field, const T& value) {
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

// Measures with the font selected into the DC at the moment, as TextHeight does, so the font to
// draw with must be selected first.
int TextWidth(HDC dc, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

int TextHeight(HDC dc) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return metrics.tmHeight;
}

// LineTo leaves out the end point: a line from y 0 to y 5 colours rows 0 to 4.
void Line(HDC dc, int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
    const TBrush brush = SolidBrush(color);
    FillRect(dc, &rect, brush.Get());
}

// One opacity holds for all pixels, and it must be 0 to 255 because the cast to BYTE wraps. At 150
// a source value of 240 over 100 gives 100 + 140 * 150 / 255, about 182.
void Blend(HDC target, int x, int y, int width, int height, HDC source, int opacity) {
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(opacity), 0};
    AlphaBlend(target, x, y, width, height, source, 0, 0, width, height, blend);
}

// A critically damped spring: where it is at time t after leaving `offset` from its rest with velocity u, and how
// fast it moves then.
double SpringPosition(double offset, double velocity, double t) {
    // The spring's rate is fixed at 5. An offset of -2 with no velocity gives -2 * 1.25 *
    // exp(-0.25) at t 0.05, about -1.95, so a move sets off gently.
    return (offset * (1 + 5 * t) + velocity * t) * std::exp(-5 * t);
}

double SpringVelocity(double offset, double velocity, double t) {
    // This is the derivative of SpringPosition over t, so the two must be changed together. At t 0
    // it returns the velocity put in, which lets a spring aimed again carry on without a jolt.
    return std::exp(-5 * t) * (velocity - (velocity + 5 * offset) * 5 * t);
}

const wchar_t ShortcutText[] = L"Mouse Move:\r  +Ctrl+Alt+Shift - This tooltip.\r\rMouse Left Click:\r  +Ctrl - Toggle "
                               L"animation.\r\rMouse Right Click:\r  Toggle shadow.\r  +Ctrl - Disable highlight.\r  "
                               L"+Alt - Highlight on Trackbar hover.\r  +Shift - Highlight on Slider hover.";

} // namespace

// Moves the displayed position of one slider along a spring towards its position, and follows the position when it
// moves on meanwhile. All that touches the slider runs synchronised on the main thread, and nothing does once the
// slider has asked the thread to stop, which it does before it goes.
class TAnimThread {
public:
    // dt_ is one pixel of label travel, measured in steps. It serves both as the spring's time
    // step and as the distance at which a move counts as done: with a label space of 20 it is
    // 0.05.
    explicit TAnimThread(TadvTrackbar& control)
        : control_(control), previous_(control.previousPosition_), position_(control.position_), min_(control.min_),
          dt_(1.0 / control.labelSpace_), x_(control.displayed_), lastPixel_(control.LabelX(0)),
          thread_([this](TThread& self) { Run(self); }) {
        // Going from position 3 to 5 with a minimum of 0, target_ is 5 and offset_ is -2. Both
        // must be set before Start, since Run reads them at once.
        target_ = position_ - min_;
        offset_ = previous_ - position_;
        thread_.Start();
    }
    // The thread's destructor asks it to stop and waits, serving synchronised calls, which then do nothing.
    ~TAnimThread() = default;
    TAnimThread(const TAnimThread&) = delete;
    TAnimThread& operator=(const TAnimThread&) = delete;

private:
    void Run(TThread& self) {
        for (;;) {
            while (!self.Terminated() && std::abs(target_ - x_) >= dt_) {
                t_ += dt_;
                x_ = target_ + SpringPosition(offset_, velocity_, t_);
                // The call returns only when the step has run on the main thread, so the two
                // threads do not use the spring's state at the same time.
                Synchronize([&] { Step(self, false); });
                Sleep(10);
            }
            if (self.Terminated()) {
                return;
            }
            // Less than a pixel is left, so x_ is put exactly on the target before the closing
            // step. If that step finds a new position, the outer loop goes on with the newly aimed
            // spring and no second thread is needed.
            x_ = target_;
            bool moved = false;
            Synchronize([&] { moved = Step(self, true); });
            if (!moved) {
                return;
            }
        }
    }

    // On the main thread; true when the slider's position moved on and the spring was aimed again. The last step
    // that finds nothing new ends the animation there, so that no new request is lost between the two.
    bool Step(const TThread& self, bool last) {
        // Asked again here because the test in Run may be out of date by the time this call is
        // served.
        if (self.Terminated()) {
            return false;
        }
        TadvTrackbar& control = control_;
        bool moved = false;
        if (control.position_ != position_) {
            // The speed comes from the old offset and time, so it must be worked out before both
            // are replaced. If the position becomes 8 while x_ is 4 and the minimum 0, the new
            // offset is -4 and the target 8, and the labels keep the speed they had.
            velocity_ = SpringVelocity(offset_, velocity_, t_);
            t_ = 0;
            position_ = control.position_;
            min_ = control.min_;
            offset_ = x_ - (position_ - min_);
            target_ = position_ - min_;
            moved = true;
        }
        // The distance still to go, for a debugger watching the animation.
        OutputDebugStringA(FloatToStr(target_ - x_).c_str());
        control.displayed_ = x_;
        const int pixel = control.LabelX(0);
        // A move of less than a pixel would paint the same labels again and is skipped. On a
        // centred scale the two terms of LabelX that hold displayed_ cancel out, so label 0 never
        // moves and the comparison could not ask for a paint.
        if (last || pixel != lastPixel_ || control.centred_) {
            control.PaintNow();
        }
        lastPixel_ = pixel;
        if (last && !moved) {
            control.animating_ = false;
        }
        return moved;
    }

    TadvTrackbar& control_;
    int previous_;
    int position_;
    int min_;
    double dt_;
    double x_;
    double target_ = 0;
    double offset_ = 0;
    double velocity_ = 0;
    double t_ = 0;
    int lastPixel_;
    // Last, so that the state above is whole when the thread starts.
    TThread thread_;
};

TadvTrackbar::TadvTrackbar(TWinControl& parent)
    : TCustomControl(parent), colorDisabled_(GetSysColor(COLOR_BTNSHADOW)), colorHover_(GetSysColor(COLOR_WINDOW)) {
    TabStop = true;
    TCustomControl::SetColor(GetSysColor(COLOR_BTNFACE));
    TFontSpec font = Font();
    font.Bold = true;
    SetFont(font);
    fontInfo_ = TFontSpec{};
    displayed_ = position_ - min_;
    tooltip_ = TWindowHandle(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                             WS_POPUP | TTS_ALWAYSTIP | TTS_BALLOON, CW_USEDEFAULT, CW_USEDEFAULT,
                                             CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr));
    SetWindowPos(tooltip_.Get(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetBounds(0, 0, 200, 30);
    UpdateLayout();
}

TadvTrackbar::~TadvTrackbar() {
    // Ended first, while all fields still exist: the wait serves synchronised calls that hold a
    // reference to this slider.
    animation_.reset();
}

// Until the matching EndUpdate, setters still store their values while UpdateLayout and both paint
// methods return at once. Pairs may nest; only the outermost EndUpdate lays out and paints, and a
// surplus one does nothing.
void TadvTrackbar::BeginUpdate() {
    ++updateLock_;
}

void TadvTrackbar::EndUpdate() {
    if (updateLock_ > 0 && --updateLock_ == 0) {
        UpdateLayout();
        PaintNow();
    }
}

void TadvTrackbar::SetMin(int value) {
    if (value == min_ || value > max_) {
        return;
    }
    min_ = value;
    // Labels are found by their step above the minimum, so after a change of range the old list
    // would name the wrong values. The caller sets labels after the range.
    labels_.clear();
    // The position is brought into the range before UpdateLayout, which builds the slider region
    // from it. displayed_ then jumps without animation, and OnChange is not called.
    position_ = std::max(position_, min_);
    UpdateLayout();
    displayed_ = position_ - min_;
    PaintNow();
}

void TadvTrackbar::SetMax(int value) {
    // A maximum equal to the minimum is accepted. It gives a range of 0, which TickX, LabelX and
    // PositionAtX each treat apart to avoid dividing by it.
    if (value == max_ || value < min_) {
        return;
    }
    max_ = value;
    labels_.clear();
    position_ = std::min(position_, max_);
    UpdateLayout();
    displayed_ = position_ - min_;
    PaintNow();
}

void TadvTrackbar::SetPosition(int value) {
    if (value == position_) {
        return;
    }
    // Saved before position_ changes, since a new animation takes its starting offset from it.
    previousPosition_ = position_;
    position_ = std::clamp(value, min_, max_);
    UpdateLayout();
    // Without transition, or while the warning shows, displayed_ jumps. Otherwise an idle slider
    // starts a thread, and a running one needs nothing here: its next step sees the new position_
    // and aims again.
    if (!transition_ || showWarn_) {
        displayed_ = position_ - min_;
        if (!showWarn_) {
            PaintNow();
        }
    } else if (!animating_) {
        StartAnimation();
    }
    if (OnChange) {
        OnChange(*this);
    }
}

void TadvTrackbar::StartAnimation() {
    // The last thread has cleared the flag and is ending; waiting for it is short.
    animation_.reset();
    animating_ = true;
    animation_ = std::make_unique<TAnimThread>(*this);
}

void TadvTrackbar::SetBorder(int value) {
    if (Change(border_, value)) {
        UpdateLayout();
        PaintNow();
    }
}

void TadvTrackbar::SetIndentation(int value) {
    if (Change(indentation_, value)) {
        UpdateLayout();
        PaintNow();
    }
}

void TadvTrackbar::SetLabelSpace(int value) {
    // Kept at 1 or more because the animation divides by it.
    if (Change(labelSpace_, std::max(value, 1))) {
        UpdateLayout();
        PaintNow();
    }
}

void TadvTrackbar::SetLabelShift(int value) {
    if (Change(labelShift_, value)) {
        PaintNow();
    }
}

void TadvTrackbar::SetLabelMultiply(int value) {
    if (Change(labelMultiply_, std::max(value, 1))) {
        PaintNow();
    }
}

void TadvTrackbar::SetLabels(std::vector<std::wstring> labels) {
    if (Change(labels_, labels)) {
        PaintNow();
    }
}

void TadvTrackbar::SetLabelDescr(const std::wstring& text) {
    if (Change(labelDescr_, text)) {
        PaintNow();
    }
}

void TadvTrackbar::SetCaption(const std::wstring& text) {
    if (Change(caption_, text)) {
        PaintNow();
    }
}

void TadvTrackbar::SetTextWarn(const std::wstring& text) {
    // Change must stand first in the test: it stores the text even when no warning shows, which
    // the short circuit would prevent the other way round.
    if (Change(textWarn_, text) && showWarn_) {
        PaintNow();
    }
}

void TadvTrackbar::SetTextPost(const std::wstring& text) {
    if (Change(textPost_, text)) {
        PaintNow();
    }
}

void TadvTrackbar::SetColor(COLORREF color) {
    if (color != Color()) {
        TCustomControl::SetColor(color);
        PaintNow();
    }
}

void TadvTrackbar::SetColorDisabled(COLORREF color) {
    if (Change(colorDisabled_, color)) {
        PaintNow();
    }
}

void TadvTrackbar::SetColorHover(COLORREF color) {
    if (Change(colorHover_, color)) {
        PaintNow();
    }
}

void TadvTrackbar::SetColorMarker(COLORREF color) {
    if (Change(colorMarker_, color)) {
        PaintNow();
    }
}

void TadvTrackbar::SetEmboss(bool on) {
    if (Change(emboss_, on)) {
        PaintNow();
    }
}

void TadvTrackbar::SetShowWarn(bool on) {
    if (Change(showWarn_, on)) {
        PaintNow();
    }
}

void TadvTrackbar::SetShowInfo(bool on) {
    if (Change(showInfo_, on)) {
        PaintNow();
    }
}

void TadvTrackbar::SetShowMarker(bool on) {
    if (Change(showMarker_, on)) {
        PaintNow();
    }
}

void TadvTrackbar::SetShadow(bool on) {
    if (Change(shadow_, on)) {
        PaintNow();
    }
}

void TadvTrackbar::SetShadowStrength(int value) {
    // Blend casts the strength to a BYTE, where 256 would turn into 0.
    if (Change(shadowStrength_, std::clamp(value, 0, 255))) {
        PaintNow();
    }
}

void TadvTrackbar::SetTransition(bool on) {
    if (Change(transition_, on)) {
        PaintNow();
    }
}

void TadvTrackbar::SetTicksBold(bool on) {
    if (Change(tickWidth_, on ? 2 : 1)) {
        PaintNow();
    }
}

void TadvTrackbar::SetSliderVisible(bool on) {
    if (Change(sliderVisible_, on)) {
        // The region is not rebuilt while the slider is hidden, so this call picks up any style,
        // size or radius set in the meantime.
        UpdateLayout();
        PaintNow();
    }
}

void TadvTrackbar::SetSliderStyle(TSliderStyle style) {
    if (Change(sliderStyle_, style)) {
        if (sliderVisible_) {
            BuildSliderRegion();
        }
        PaintNow();
    }
}

void TadvTrackbar::SetSliderWidth(int value) {
    if (Change(sliderWidth_, value)) {
        UpdateLayout();
        PaintNow();
    }
}

void TadvTrackbar::SetSliderHeight(int value) {
    if (Change(sliderHeight_, value)) {
        UpdateLayout();
        PaintNow();
    }
}

void TadvTrackbar::SetSliderRoundRadius(int value) {
    if (Change(sliderRoundRadius_, value)) {
        if (sliderVisible_) {
            BuildSliderRegion();
        }
        PaintNow();
    }
}

void TadvTrackbar::SetFlat(bool on) {
    if (Change(flat_, on)) {
        PaintNow();
    }
}

void TadvTrackbar::SetFontInfo(const TFontSpec& font) {
    if (Change(fontInfo_, font)) {
        // The next DrawScale that shows the info texts makes the font anew.
        fontInfoHandle_.Reset();
        PaintNow();
    }
}

// The steps build on each other: frame, inner area, slider line, scale. The region comes last
// because it needs all of them.
void TadvTrackbar::UpdateLayout() {
    if (updateLock_ > 0) {
        return;
    }
    range_ = max_ - min_;
    frame_ = ClientRect();
    InflateRect(&frame_, -(border_ + 1), -(border_ + 1));
    inner_ = frame_;
    InflateRect(&inner_, -1, -1);
    sliderTop_ = inner_.bottom - sliderHeight_ + 1;
    innerTickBottom_ = inner_.bottom - sliderHeight_ / 2 + 1;
    const int innerWidth = inner_.right - inner_.left;
    const int need = labelSpace_ * range_;
    // The scale is centred when all labels fit at their full spacing. With an inner width of 192
    // from x 4, slider width 5, indentation 10 and range 10, a label space of 10 needs 100 of the
    // 162 free pixels, and the scale runs from 50 to 150. A label space of 30 would need 300, so
    // the scale fills 19 to 181 and the labels slide instead.
    centred_ = innerWidth - 2 * (sliderWidth_ + indentation_) > need;
    const int indent = centred_ ? (innerWidth - need) / 2 - sliderWidth_ : indentation_;
    scaleLeft_ = inner_.left + sliderWidth_ + indent;
    scaleRight_ = centred_ ? scaleLeft_ + need : inner_.right - sliderWidth_ - indent;
    scaleWidth_ = scaleRight_ - scaleLeft_;
    if (sliderVisible_) {
        BuildSliderRegion();
    }
}

void TadvTrackbar::BuildSliderRegion() {
    // The region stands at position_, not displayed_: the slider jumps to its tick at once and the
    // labels glide after it. It is in client coordinates, which MouseMove and DrawSlider rely on.
    const int x = TickX(position_ - min_);
    const int w = sliderWidth_;
    const int p = tickWidth_;
    const int r = sliderRoundRadius_;
    const int s = sliderTop_;
    const int b = inner_.bottom;
    if (sliderStyle_ == TSliderStyle::tsCorner) {
        // The top edge runs from the shoulders, some 6 pixels above the slider line, down to that
        // line at the tick, which leaves a notch over the tick.
        const POINT corner[] = {{x - w - (p - 1), b}, {x - w - (p - 1), s - 6 + (w < 4 ? 1 : 0)},
                                {x + 1 - (p - 1), s}, {x - 1, s},
                                {x + w + 1, s - 6},   {x + w + 1, b}};
        sliderRegion_ = TRegion(CreatePolygonRgn(corner, 6, WINDING));
        return;
    }
    sliderRegion_ = TRegion(CreateRoundRectRgn(x - w - p, s - 5, x + w + 1, b, r, r));
    OffsetRgn(sliderRegion_.Get(), 1, 1);
    if (sliderStyle_ == TSliderStyle::tsSight) {
        // The notch starts above the top of the rounded body, so the cut is open upwards.
        const POINT notch[] = {{x - (p - 1) - 6, s - 6}, {x - (p - 1), s}, {x, s}, {x + 7, s - 6}};
        const TRegion cut(CreatePolygonRgn(notch, 4, WINDING));
        CombineRgn(sliderRegion_.Get(), sliderRegion_.Get(), cut.Get(), RGN_DIFF);
    }
}

// Spreads the steps evenly over the scale: with scaleLeft_ 19, width 162 and range 10, step 5 lies
// at 100 and step 6 at 116.
int TadvTrackbar::TickX(int step) const {
    return range_ == 0 ? scaleLeft_ : scaleLeft_ + Rnd(step * static_cast<double>(scaleWidth_) / range_);
}

// Labels lie labelSpace_ apart, counted from the displayed position, whose label falls on its own
// tick. With the scale from 19 to 181, range 10, label space 30 and displayed_ 5, label 5 is at
// 100 like its tick, but label 6 is at 130.
int TadvTrackbar::LabelX(int step) const {
    const double along = (step - displayed_) * labelSpace_;
    return range_ == 0 ? scaleLeft_ + Rnd(along) : scaleLeft_ + Rnd(scaleWidth_ * displayed_ / range_ + along);
}

int TadvTrackbar::PositionAtX(int x) const {
    // A range of zero, or a scale squeezed to nothing, has no steps to divide by.
    if (range_ <= 0) {
        return min_;
    }
    if (scaleWidth_ <= 0) {
        return x <= scaleLeft_ ? min_ : max_;
    }
    const double step = static_cast<double>(scaleWidth_) / range_;
    // Positions near or beyond the ends give the limits directly. With scaleLeft_ 50, width 100,
    // range 10 and min_ -5 a step is 10 pixels: x 54 gives -5, and x 104 gives -5 + Rnd(5.4) = 0.
    if (x < scaleLeft_ + Rnd(0.5 * step)) {
        return min_;
    }
    if (x > scaleLeft_ + Rnd((range_ + 0.5) * step)) {
        return max_;
    }
    return std::clamp(min_ + Rnd((x - scaleLeft_) * static_cast<double>(range_) / scaleWidth_), min_, max_);
}

// Draws straight to the window instead of waiting for WM_PAINT, so that each animation step shows
// at once. A hidden or missing window is skipped.
void TadvTrackbar::PaintNow() {
    if (updateLock_ > 0 || Handle() == nullptr || !IsWindowVisible(Handle())) {
        return;
    }
    const TWindowDC dc = ClientDC(Handle());
    Paint(dc.Get().Dc);
}

void TadvTrackbar::Paint(HDC dc) {
    if (updateLock_ > 0 || Width() <= 0 || Height() <= 0) {
        return;
    }
    // Everything is drawn into a bitmap first, so the clearing and the many layers do not flicker
    // on screen.
    const TCompatibleBitmap picture(dc, Width(), Height());
    const HDC memory = picture.GetDC();
    DrawAll(memory);
    BitBlt(dc, 0, 0, Width(), Height(), memory, 0, 0, SRCCOPY);
}

void TadvTrackbar::DrawAll(HDC dc) {
    const TSelect font(dc, FontHandle());
    SetBkMode(dc, TRANSPARENT);
    const RECT client = ClientRect();
    FillSolid(dc, client, GetSysColor(COLOR_BTNFACE));
    if (!emboss_) {
        // Disabled wins over hovered, and hovered over the plain colour.
        const COLORREF back = !Enabled() ? colorDisabled_ : hovered_ ? colorHover_ : Color();
        FillSolid(dc, inner_, back);
        DrawScale(dc, {Font().Color, colorMarker_, false});
    } else {
        // Drawn twice: once light and moved a pixel right and down, once dark on top.
        FillSolid(dc, inner_, GetSysColor(COLOR_BTNFACE));
        const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
        DrawScale(dc, {light, light, true});
        const int width = Width() - 3;
        const int height = Height() - 3;
        if (width > 0 && height > 0) {
            const TCompatibleBitmap copy(dc, width, height);
            BitBlt(copy.GetDC(), 0, 0, width, height, dc, 0, 0, SRCCOPY);
            BitBlt(dc, 1, 1, width, height, copy.GetDC(), 0, 0, SRCCOPY);
        }
        const COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
        DrawScale(dc, {dark, dark, true});
    }
    if (flat_) {
        const TBrush shadow = SolidBrush(GetSysColor(COLOR_BTNSHADOW));
        FrameRect(dc, &frame_, shadow.Get());
    } else {
        RECT edge = frame_;
        DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
    }
    if (Focused()) {
        // DrawFocusRect takes the colours of its dotted pattern from the DC, where drawing the
        // texts has left another text colour.
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        DrawFocusRect(dc, &client);
    }
}

void TadvTrackbar::DrawText(HDC dc, const std::wstring& text, int left, int top, const RECT& clip, COLORREF color) {
    SetTextColor(dc, color);
    ExtTextOutW(dc, left, top, ETO_CLIPPED, &clip, text.c_str(), static_cast<UINT>(text.size()), nullptr);
}

int TadvTrackbar::LabelTop(HDC dc) const {
    return labelShift_ + (sliderTop_ + inner_.top - TextHeight(dc)) / 2;
}

void TadvTrackbar::DrawScale(HDC dc, const TLook& look) {
    // The caption is centred on the label of the middle step, so it slides along with the labels.
    DrawText(dc, caption_, LabelX(range_ / 2) - TextWidth(dc, caption_) / 2, inner_.top, inner_, look.Line);
    if (shadow_ && !look.Embossed) {
        DrawShadow(dc);
    }
    {
        const TPen base = SolidPen(1, look.Line);
        const TSelect selected(dc, base);
        Line(dc, inner_.left, sliderTop_, inner_.right, sliderTop_);
    }
    {
        const TPen tick = SolidPen(tickWidth_, look.Line);
        const TSelect selected(dc, tick);
        // Both ends are included, so a range of 10 has 11 ticks. The first and last reach the
        // inner bottom, the others stop halfway down the slider.
        for (int i = 0; i <= range_; ++i) {
            const int x = TickX(i);
            Line(dc, x, sliderTop_, x, i == 0 || i == range_ ? inner_.bottom : innerTickBottom_);
            if (showWarn_) {
                continue;
            }
            const int labelX = LabelX(i);
            int end = LabelTop(dc) + TextHeight(dc) * 22 / 25;
            // Labels centred up to one label space outside the control are still drawn, so that
            // one cut off by the edge shows in part.
            if (-labelSpace_ < labelX && labelX < Width() + labelSpace_) {
                end = DrawLabel(dc, labelX, i, look.Line);
            }
            if (labelX <= inner_.left || labelX >= inner_.right) {
                continue;
            }
            // A label shifted below the slider line gets no connecting line.
            if (end <= sliderTop_) {
                Line(dc, labelX, sliderTop_, labelX, end);
            }
            RECT block{};
            if (i == 0) {
                // Marks the outer side of the first label, and below of the last, with a block 6
                // pixels wide. With label space 30 and label 0 at 50 it covers 29 to 35. For the
                // steps between, the block stays empty and IntersectRect returns false.
                block = {labelX - labelSpace_ / 2 - 6, inner_.top, labelX - labelSpace_ / 2, sliderTop_};
            }
            if (i == range_) {
                block = {labelX + labelSpace_ / 2, inner_.top, labelX + labelSpace_ / 2 + 6, sliderTop_};
            }
            RECT clipped{};
            if (IntersectRect(&clipped, &block, &inner_)) {
                FillSolid(dc, clipped, look.Marker);
            }
        }
    }
    if (showWarn_) {
        const int centre = (inner_.right - inner_.left) / 2;
        DrawText(dc, textWarn_, centre - TextWidth(dc, textWarn_) / 2, LabelTop(dc), inner_, look.Line);
    }
    if (showInfo_) {
        if (!fontInfoHandle_) {
            fontInfoHandle_ = MakeFont(FontDescription(fontInfo_));
        }
        const TSelect info(dc, fontInfoHandle_);
        const int top = inner_.bottom - TextHeight(dc);
        const std::wstring step = L" \u0394" + std::to_wstring(labelMultiply_);
        // These two texts stand outside the ends of the scale, so they are clipped to the whole
        // client area and not to the inner one.
        const RECT client = ClientRect();
        DrawText(dc, step, scaleRight_, top, client, fontInfo_.Color);
        const std::wstring descr = labelDescr_ + L" ";
        DrawText(dc, descr, scaleLeft_ - TextWidth(dc, descr), top, client, fontInfo_.Color);
    }
    if (sliderVisible_ && !showWarn_) {
        DrawSlider(dc, look);
    }
}

void TadvTrackbar::DrawShadow(HDC dc) {
    const int width = inner_.right - inner_.left;
    const int height = inner_.bottom - inner_.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    const TCompatibleBitmap shade(dc, width, height);
    const HDC shadeDc = shade.GetDC();
    FillSolid(shadeDc, {0, 0, width, height}, RGB(255, 255, 255));
    const int n = Width() / 3;
    const TSelect pen(shadeDc, GetStockObject(DC_PEN));
    // Columns go from black at both edges to white at a third of the width, along a quarter sine:
    // with n 66, column 33 has grey 180. The test of n keeps a very narrow control from dividing
    // by zero.
    for (int k = 0; k <= n && n > 0; ++k) {
        const auto grey = static_cast<BYTE>(Rnd(std::sin(k * (std::numbers::pi / 2) / n) * 255));
        SetDCPenColor(shadeDc, RGB(grey, grey, grey));
        Line(shadeDc, k, 0, k, height);
        Line(shadeDc, width - k, 0, width - k, height);
    }
    Blend(dc, inner_.left, inner_.top, width, height, shadeDc, shadowStrength_);
}

int TadvTrackbar::DrawLabel(HDC dc, int x, int step, COLORREF color) {
    const int top = LabelTop(dc);
    const int end = top + TextHeight(dc) * 22 / 25;
    std::wstring text;
    if (labels_.empty()) {
        // Step 2 with a minimum of -5 and a multiplier of 10 reads -30.
        text = std::to_wstring((step + min_) * labelMultiply_);
    } else if (step >= 0 && step < static_cast<int>(labels_.size())) {
        text = labels_[static_cast<std::size_t>(step)];
    } else {
        // Fewer lines than steps: the missing labels stay empty.
        return end;
    }
    // A leading minus hangs to the left, so that the digits sit centred on the tick.
    const std::wstring measured = !text.empty() && text.front() == L'-' ? text + L"-" : text;
    // textPost_ is not part of the measured width, so a suffix hangs to the right and does not
    // push the number off its tick.
    DrawText(dc, text + textPost_, x - TextWidth(dc, measured) / 2, top, inner_, color);
    return end;
}

void TadvTrackbar::DrawSlider(HDC dc, const TLook& look) {
    if (!sliderRegion_) {
        return;
    }
    // The slider is painted on a copy of the picture and the whole copy is blended back. Outside
    // the region both are equal, so only the slider changes, and the scale shines through it.
    const TCompatibleBitmap copy(dc, Width(), Height());
    const HDC copyDc = copy.GetDC();
    BitBlt(copyDc, 0, 0, Width(), Height(), dc, 0, 0, SRCCOPY);
    const TBrush face = SolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRgn(copyDc, sliderRegion_.Get(), face.Get());
    const TBrush frame = SolidBrush(look.Embossed ? look.Line : GetSysColor(COLOR_BTNSHADOW));
    FrameRgn(copyDc, sliderRegion_.Get(), frame.Get(), 1, 1);
    if (showMarker_) {
        const TPen marker = SolidPen(1, look.Marker);
        const TSelect selected(copyDc, marker);
        // The marker is a long column on the tick with a shorter one on each side. A bold tick
        // also covers the pixel to its left, so the marker then gets a second long column there.
        const int x = TickX(position_ - min_) + 1;
        const int y = sliderTop_ + 1;
        Line(copyDc, x, y, x, y + 3);
        Line(copyDc, x - 1, y - 1, x - 1, y + 4);
        int last = x - 1;
        if (tickWidth_ == 2) {
            Line(copyDc, x - 2, y - 1, x - 2, y + 4);
            last = x - 2;
        }
        Line(copyDc, last - 1, y, last - 1, y + 3);
    }
    Blend(dc, 0, 0, Width(), Height(), copyDc, highlighted_ || dragging_ ? 220 : 150);
}

void TadvTrackbar::Resized() {
    UpdateLayout();
    TCustomControl::Resized();
    Invalidate();
}

void TadvTrackbar::EnabledChanged() {
    TCustomControl::EnabledChanged();
    PaintNow();
}

void TadvTrackbar::TrackLeave() {
    // Windows drops this request once it has sent WM_MOUSELEAVE, so it is made again whenever the
    // pointer's state changes.
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, Handle(), 0};
    TrackMouseEvent(&track);
}

bool TadvTrackbar::TooltipShowing() const {
    return tooltipShowing_;
}

void TadvTrackbar::ShowTooltip() {
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_TRACK | TTF_SUBCLASS;
    tool.hwnd = Handle();
    tool.uId = 1;
    tool.rect = ClientRect();
    tool.lpszText = const_cast<wchar_t*>(ShortcutText);
    // The window and uId together name the tool. Deleting it before adding it renews its rectangle
    // and avoids a second entry; HideTooltip must use the same pair.
    SendMessageW(tooltip_.Get(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tooltip_.Get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // Without a maximum width the tooltip would keep its text on one line.
    SendMessageW(tooltip_.Get(), TTM_SETMAXTIPWIDTH, 0, 400);
    SendMessageW(tooltip_.Get(), TTM_SETTITLEW, TTI_INFO, reinterpret_cast<LPARAM>(L"AdvTrackBar shortucts"));
    POINT cursor{};
    GetCursorPos(&cursor);
    // A tracking tooltip neither places nor shows itself, so it gets the cursor's screen position
    // and is then switched on.
    SendMessageW(tooltip_.Get(), TTM_TRACKPOSITION, 0, MAKELPARAM(cursor.x, cursor.y));
    SendMessageW(tooltip_.Get(), TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    tooltipShowing_ = true;
}

void TadvTrackbar::HideTooltip() {
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = Handle();
    tool.uId = 1;
    SendMessageW(tooltip_.Get(), TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    tooltipShowing_ = false;
}

void TadvTrackbar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (button == TMouseButton::Left) {
        // A click that brings the focus does not toggle the animation; Ctrl and click does so only
        // once the slider has the focus. shift also holds the pressed button, hence Left in the
        // comparison.
        if (!Focused()) {
            if (TabStop && CanFocus()) {
                SetFocus();
            }
            PaintNow();
        } else if (shift == (TShiftState::Ctrl | TShiftState::Left)) {
            transition_ = !transition_;
        }
        // highlighted_ comes from the last mouse move, so a press beside the slider starts no
        // drag. The capture keeps the moves coming when the pointer leaves the control.
        if (highlighted_) {
            dragging_ = true;
            SetMouseCapture(true);
        }
        return;
    }
    if (button != TMouseButton::Right || !AllowMouseManage) {
        return;
    }
    // With the button itself taken out, the rest must match exactly: Ctrl and Shift together do
    // nothing.
    const TShiftState keys = shift.Without(TShiftState::Right);
    if (keys == TShiftState::None) {
        SetShadow(!shadow_);
    } else if (keys == TShiftState::Shift) {
        hoverRule_ = THoverRule::tbSlider;
    } else if (keys == TShiftState::Alt) {
        hoverRule_ = THoverRule::tbAll;
    } else if (keys == TShiftState::Ctrl) {
        hoverRule_ = THoverRule::tbNone;
    }
}

void TadvTrackbar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseUp(button, shift, x, y);
    if (button == TMouseButton::Left && dragging_) {
        dragging_ = false;
        SetMouseCapture(false);
    }
}

void TadvTrackbar::MouseMove(TShiftState shift, int x, int y) {
    TCustomControl::MouseMove(shift, x, y);
    if (shift == (TShiftState::Ctrl | TShiftState::Alt | TShiftState::Shift)) {
        if (!tooltipShowing_) {
            ShowTooltip();
        }
        TrackLeave();
    }
    const bool inside = sliderVisible_ && sliderRegion_ && PtInRegion(sliderRegion_.Get(), x, y);
    if (inside != highlighted_) {
        TrackLeave();
        highlighted_ = inside && !showWarn_;
        if (hoverRule_ == THoverRule::tbSlider) {
            hovered_ = highlighted_ || dragging_;
        }
        PaintNow();
    } else if (!hovered_ && hoverRule_ != THoverRule::tbNone) {
        // Under tbAll the whole control counts as hovered, under tbSlider only the slider or a
        // drag.
        hovered_ = hoverRule_ == THoverRule::tbAll || highlighted_ || dragging_;
        TrackLeave();
        PaintNow();
    }
    if (dragging_) {
        // With the mouse captured x may be negative or beyond the width; PositionAtX turns that
        // into a limit.
        SetPosition(PositionAtX(x));
    }
}

bool TadvTrackbar::MouseWheel(TShiftState shift, int delta) {
    TCustomControl::MouseWheel(shift, delta);
    // One notch is a delta of 120 and moves one step. Turning the wheel away from the user gives a
    // positive delta and lowers the position.
    SetPosition(position_ - delta / WHEEL_DELTA);
    PaintNow();
    return true;
}

void TadvTrackbar::KeyDown(WORD key) {
    switch (key) {
    case VK_HOME:
        SetPosition(min_);
        break;
    case VK_END:
        SetPosition(max_);
        break;
    case VK_LEFT:
    case VK_UP:
        SetPosition(position_ - 1);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        SetPosition(position_ + 1);
        break;
    case VK_TAB:
        if (TabStop && CanFocus()) {
            SetFocus();
        }
        break;
    default:
        break;
    }
}

LRESULT TadvTrackbar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        // Without these flags a dialog would use the arrow keys to move between its controls.
        return DefaultHandler(message, wParam, lParam) | DLGC_WANTARROWS | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    case WM_KEYDOWN: {
        WORD key = static_cast<WORD>(wParam);
        if (OnKeyDown) {
            OnKeyDown(*this, key, KeyboardShiftState());
        }
        // A handler can set the key to 0 to keep the slider from acting on it.
        if (key != 0) {
            KeyDown(key);
        }
        return 0;
    }
    case WM_MOUSELEAVE:
        if (tooltipShowing_) {
            HideTooltip();
        }
        highlighted_ = false;
        hovered_ = false;
        PaintNow();
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // The base class handles the focus change before the repaint, because DrawAll asks Focused
        // whether to draw the focus rectangle.
        const LRESULT result = TCustomControl::WindowProc(message, wParam, lParam);
        PaintNow();
        return result;
    }
    default:
        return TCustomControl::WindowProc(message, wParam, lParam);
    }
}
