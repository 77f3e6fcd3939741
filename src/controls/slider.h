#pragma once

#include <windows.h>

#include "toolkit/control.h"
#include "toolkit/threads.h"

#include <memory>
#include <string>
#include <vector>

// When the background turns to the hover colour: never, while the mouse is anywhere over the control, or while it is
// over the slider or drags it.
enum class THoverRule : unsigned char { tbNone, tbAll, tbSlider };
enum class TSliderStyle : unsigned char { tsCorner, tsRect, tsSight };

class TAnimThread;

// A horizontal slider drawn by itself: a scale of ticks with numeric or text labels, a caption, a translucent slider
// and a spring animation of the labels when the position changes. Painted whole into a memory bitmap each time.
class TadvTrackbar : public TCustomControl {
public:
    explicit TadvTrackbar(TWinControl& parent);
    ~TadvTrackbar() override;

    // Layout and painting wait for the last EndUpdate, which does both once.
    void BeginUpdate();
    void EndUpdate();

    int Min() const { return min_; }
    int Max() const { return max_; }
    void SetMin(int value);
    void SetMax(int value);
    int Position() const { return position_; }
    void SetPosition(int value);
    TNotifyEvent OnChange;

    int Border() const { return border_; }
    void SetBorder(int value);
    int Indentation() const { return indentation_; }
    void SetIndentation(int value);
    // Pixels between labels, and the step of the centred scale; above 0.
    int LabelSpace() const { return labelSpace_; }
    void SetLabelSpace(int value);
    int LabelShift() const { return labelShift_; }
    void SetLabelShift(int value);
    int LabelMultiply() const { return labelMultiply_; }
    void SetLabelMultiply(int value);
    // Label i shows line i in place of a number while there are lines; missing lines draw no label.
    const std::vector<std::wstring>& Labels() const { return labels_; }
    void SetLabels(std::vector<std::wstring> labels);
    const std::wstring& LabelDescr() const { return labelDescr_; }
    void SetLabelDescr(const std::wstring& text);
    const std::wstring& Caption() const { return caption_; }
    void SetCaption(const std::wstring& text);
    const std::wstring& TextWarn() const { return textWarn_; }
    void SetTextWarn(const std::wstring& text);
    // Drawn after every label and left out when the label is centred.
    const std::wstring& TextPost() const { return textPost_; }
    void SetTextPost(const std::wstring& text);

    // The inner area's background is the control's Color.
    void SetColor(COLORREF color);
    COLORREF ColorDisabled() const { return colorDisabled_; }
    void SetColorDisabled(COLORREF color);
    COLORREF ColorHover() const { return colorHover_; }
    void SetColorHover(COLORREF color);
    COLORREF ColorMarker() const { return colorMarker_; }
    void SetColorMarker(COLORREF color);
    THoverRule HoverRule() const { return hoverRule_; }
    void SetHoverRule(THoverRule rule) { hoverRule_ = rule; }

    // The right-button shortcuts for shading and hover.
    bool AllowMouseManage = true;
    bool Emboss() const { return emboss_; }
    void SetEmboss(bool on);
    // Shows TextWarn in place of the labels and the slider.
    bool ShowWarn() const { return showWarn_; }
    void SetShowWarn(bool on);
    bool ShowInfo() const { return showInfo_; }
    void SetShowInfo(bool on);
    bool ShowMarker() const { return showMarker_; }
    void SetShowMarker(bool on);
    bool Shadow() const { return shadow_; }
    void SetShadow(bool on);
    // Opacity of the shading at both ends, 0 to 255.
    int ShadowStrength() const { return shadowStrength_; }
    void SetShadowStrength(int value);
    bool Transition() const { return transition_; }
    void SetTransition(bool on);
    bool TicksBold() const { return tickWidth_ == 2; }
    void SetTicksBold(bool on);
    bool SliderVisible() const { return sliderVisible_; }
    void SetSliderVisible(bool on);
    TSliderStyle SliderStyle() const { return sliderStyle_; }
    void SetSliderStyle(TSliderStyle style);
    // Half the slider's width.
    int SliderWidth() const { return sliderWidth_; }
    void SetSliderWidth(int value);
    int SliderHeight() const { return sliderHeight_; }
    void SetSliderHeight(int value);
    int SliderRoundRadius() const { return sliderRoundRadius_; }
    void SetSliderRoundRadius(int value);
    // A thin frame in place of the sunken edge.
    bool Flat() const { return flat_; }
    void SetFlat(bool on);
    // Font and colour of the texts at the scale ends.
    const TFontSpec& FontInfo() const { return fontInfo_; }
    void SetFontInfo(const TFontSpec& font);

    // Where things are, in client pixels, and the position that the labels show now: for the look and for tests.
    int TickX(int step) const;
    int LabelX(int step) const;
    int PositionAtX(int x) const;
    double DisplayedPosition() const { return displayed_; }
    bool Animating() const { return animating_; }
    bool Highlighted() const { return highlighted_; }
    bool Hovered() const { return hovered_; }
    bool Dragging() const { return dragging_; }
    bool TooltipShowing() const;
    HWND TooltipWindow() const { return tooltip_.Get(); }

    void Paint(HDC dc) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    bool MouseWheel(TShiftState shift, int delta) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void Resized() override;
    void EnabledChanged() override;
    void PaintBackground(HDC) override {}

private:
    friend class TAnimThread;
    struct TLook {
        COLORREF Line;
        COLORREF Marker;
        bool Embossed;
    };

    void UpdateLayout();
    void BuildSliderRegion();
    // Paints at once on the window, so that a change shows before the next message.
    void PaintNow();
    void DrawAll(HDC dc);
    void DrawScale(HDC dc, const TLook& look);
    void DrawShadow(HDC dc);
    int DrawLabel(HDC dc, int x, int step, COLORREF color);
    void DrawSlider(HDC dc, const TLook& look);
    void DrawText(HDC dc, const std::wstring& text, int left, int top, const RECT& clip, COLORREF color);
    int LabelTop(HDC dc) const;
    void TrackLeave();
    void ShowTooltip();
    void HideTooltip();
    void StartAnimation();
    void KeyDown(WORD key);

    int updateLock_ = 0;
    int min_ = -5;
    int max_ = 5;
    int position_ = 0;
    int previousPosition_ = 0;
    // In steps from Min; equal to Position - Min at rest, between the two while the labels move.
    double displayed_ = 5;
    int border_ = 0;
    int indentation_ = 0;
    int labelSpace_ = 40;
    int labelShift_ = 1;
    int labelMultiply_ = 5;
    std::vector<std::wstring> labels_;
    std::wstring labelDescr_;
    std::wstring caption_ = L"Caption";
    std::wstring textWarn_ = L"Warning";
    std::wstring textPost_ = L"\u00B0";
    COLORREF colorDisabled_;
    COLORREF colorHover_;
    COLORREF colorMarker_ = RGB(150, 90, 90);
    THoverRule hoverRule_ = THoverRule::tbSlider;
    bool emboss_ = false;
    bool showWarn_ = false;
    bool showInfo_ = false;
    bool showMarker_ = false;
    bool shadow_ = true;
    int shadowStrength_ = 160;
    bool transition_ = true;
    int tickWidth_ = 1;
    bool sliderVisible_ = true;
    TSliderStyle sliderStyle_ = TSliderStyle::tsSight;
    int sliderWidth_ = 10;
    int sliderHeight_ = 8;
    int sliderRoundRadius_ = 0;
    bool flat_ = false;
    TFontSpec fontInfo_;
    mutable TFont fontInfoHandle_;

    bool animating_ = false;
    bool highlighted_ = false;
    bool hovered_ = false;
    bool dragging_ = false;

    // Layout, from UpdateLayout.
    int range_ = 10;
    RECT frame_{};
    RECT inner_{};
    int sliderTop_ = 0;
    int innerTickBottom_ = 0;
    int scaleLeft_ = 0;
    int scaleRight_ = 0;
    int scaleWidth_ = 0;
    bool centred_ = false;
    TRegion sliderRegion_;

    TWindowHandle tooltip_;
    bool tooltipShowing_ = false;
    // Declared last, so that it is stopped and joined before anything it could reach goes.
    std::unique_ptr<TAnimThread> animation_;
};
