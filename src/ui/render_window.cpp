#include "ui/render_window.h"

#include "pictures/render_files.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/edit.h"
#include "toolkit/glyphs.h"
#include "toolkit/image.h"
#include "toolkit/ini_file.h"
#include "toolkit/label.h"
#include "toolkit/panel.h"
#include "toolkit/speed_button.h"
#include "toolkit/track_bar.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <stdexcept>

namespace {

constexpr const wchar_t* Section = L"Render";
// The settings' version; a section without it predates the reset of the three sliders' defaults.
constexpr int SettingsVersion = 200;
constexpr const wchar_t* DefaultCustomColors =
    L"D3D3E2D3D9E2D3DFE2D3E2E0D3E2DBD3E2D6D8E2D3DDE2D3E2E2D3E2DDD3E2D8D3E2D3D6E2D3DBE2D3E0DFD3E2D9D3E2";
constexpr const wchar_t* DefaultCustomColor = L"7F7F7F";
constexpr int ResolutionMax = 20;

constexpr const wchar_t* ButtonUpdate = L"SBUpdate";
constexpr const wchar_t* ButtonXY = L"SpeedButtonXY";
constexpr const wchar_t* ButtonWall = L"SpeedButtonWall";
constexpr const wchar_t* ButtonColor = L"SpeedButtonColor";
constexpr const wchar_t* ButtonSave = L"SpeedButtonSave";
constexpr const wchar_t* ButtonQuality = L"SBquality";

// A whole number, or the fallback for anything else, so that one bad value costs only its own setting.
int ReadNumber(const TIniFile& ini, const wchar_t* key, int fallback) {
    try {
        return TextToInteger(ini.ReadString(Section, key, std::to_wstring(fallback)));
    } catch (const std::invalid_argument&) {
        return fallback;
    }
}

bool ParseNumber(const std::wstring& text, int& value) {
    try {
        value = TextToInteger(text);
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

// The colour dialog's text form of a custom colour: six hex digits of the colour value.
std::array<COLORREF, 16> ParseCustomColors(const std::wstring& text) {
    std::array<COLORREF, 16> colors{};
    for (std::size_t i = 0; i < colors.size(); ++i) {
        std::wstring piece = i * 6 < text.size() ? text.substr(i * 6, 6) : std::wstring();
        if (piece.size() < 6) {
            piece = DefaultCustomColor;
        }
        wchar_t* end = nullptr;
        const unsigned long value = std::wcstoul(piece.c_str(), &end, 16);
        colors[i] = end == piece.c_str() + piece.size() ? static_cast<COLORREF>(value) : 0x7F7F7F;
    }
    return colors;
}

std::wstring CustomColorsText(const std::array<COLORREF, 16>& colors) {
    std::wstring text;
    for (const COLORREF color : colors) {
        wchar_t piece[16];
        std::swprintf(piece, 16, L"%06lX", static_cast<unsigned long>(color & 0xFFFFFF));
        text += piece;
    }
    return text;
}

int RectArea(const RECT& rect) {
    return std::max<LONG>(rect.right - rect.left, 0) * std::max<LONG>(rect.bottom - rect.top, 0);
}

} // namespace

void RenderFilters(int index, bool transparent, TFilterStruct& filters) {
    const std::wstring suffix = transparent ? L" with transparency" : L"";
    filters.Exts = {MakeFilterExt(L"Bitmap", L"bmp"), MakeFilterExt(L"PNG 8bit" + suffix, L"png"),
                    MakeFilterExt(L"PNG 16bit" + suffix, L"png")};
    filters.FilterIndex = index;
    filters.DefExt = FilterDefaultExt(filters, index);
}

POINT ScaleSpotOffset(POINT offset, int size) {
    const int base = RenderRect.right - RenderRect.left;
    return {offset.x * size / base, offset.y * size / base};
}

int RenderPlaneFor(const tIES& ies, int planeIndex) {
    if (planeIndex >= 0 && static_cast<std::size_t>(planeIndex) < ies.HAngles.size()) {
        return planeIndex;
    }
    return IndexOfZeroHPlane(ies);
}

void SaveRenderFile(int filterIndex, const std::wstring& fileName, int size, const tIES& ies, bool transparent,
                    const TRenderWindowSettings& settings, POINT spotOffset, int planeIndex, TResultPair& result) {
    result = {};
    const RECT rect{0, 0, size, size};
    TRenderParams params;
    FillRenderParams(ies, nullptr, rect, rect, ScaleSpotOffset(spotOffset, size), RenderPlaneFor(ies, planeIndex),
                     transparent && filterIndex != 1, 0, settings, params);
    switch (filterIndex) {
    case 1:
        SaveRenderBmp(fileName, params, result);
        break;
    case 2:
        SaveRenderPng(fileName, params, 8, result);
        break;
    case 3:
        SaveRenderPng(fileName, params, 16, result);
        break;
    default:
        break;
    }
}

TDragStrips DragStrips(int dx, int dy) {
    const LONG w = RenderRect.right;
    const LONG h = RenderRect.bottom;
    TDragStrips strips;
    // The columns that the horizontal move leaves open, and those that stay covered.
    LONG openLeft = 0, openRight = 0, keptLeft = 0, keptRight = w;
    if (dx > 0) {
        openRight = std::min<LONG>(dx, w);
        keptLeft = openRight;
    } else if (dx < 0) {
        openLeft = std::max<LONG>(w + dx, 0);
        openRight = w;
        keptRight = openLeft;
    }
    if (openRight > openLeft) {
        strips.Horizontal = {openLeft, 0, openRight, h};
    }
    LONG top = 0, bottom = 0;
    if (dy > 0) {
        bottom = std::min<LONG>(dy, h);
    } else if (dy < 0) {
        top = std::max<LONG>(h + dy, 0);
        bottom = h;
    }
    if (bottom > top && keptRight > keptLeft) {
        strips.Vertical = {keptLeft, top, keptRight, bottom};
    }
    return strips;
}

int ResolutionPosition(int size, int maxPosition) {
    // Hundreds, to the nearest with halves to the even neighbour.
    int hundreds = size / 100;
    const int rest = size % 100;
    if (rest > 50 || (rest == 50 && hundreds % 2 != 0)) {
        ++hundreds;
    }
    return std::clamp(maxPosition - hundreds + 1, 1, maxPosition);
}

std::wstring ResolutionText(int position, int maxPosition) {
    return std::to_wstring((maxPosition - position + 1) * 100);
}

TRenderWindow::TRenderWindow(TRenderWindowLinks links, TForm* owner) : TForm(owner), links_(std::move(links)) {
    SetBorderStyle(TBorderStyle::Single);
    SetBorderIcons({.SystemMenu = true, .Minimize = false, .Maximize = false});
    SetStayOnTop(true);
    SetClientSize(353, 382);
    Tag = SettingsVersion;
    BuildControls();
    SetCaption(L"Render 2.0");
    lightColor_ = DefaultLightColor;
    image_->SetCursor(RenderHandCursor);
    dragging_ = false;
    spotOffset_ = {0, 0};
    ReadSettings();
    editRes_->SetText(ResolutionText(resolution_->Position(), resolution_->Max()));
    OnShow = [this](TControl&) { FormShow(); };
    OnClose = [this](TForm&, TCloseAction& action) {
        action = TCloseAction::Hide;
        if (links_.Closed) {
            links_.Closed();
        }
    };
    OnDestroy = [this](TControl&) { WriteSettings(); };
    ready_ = true;
}

TRenderWindow::~TRenderWindow() {
    WriteSettings();
    DestroyChildren();
}

void TRenderWindow::BuildControls() {
    panel_ = &Make<TPanel>();
    panel_->Name = L"Panel1";
    panel_->SetBevels(TBevel::Lowered);
    panel_->ShowCaption = false;
    panel_->SetBounds(4, 4, 302, 302);
    image_ = &panel_->Make<TImage>();
    image_->Name = L"ImageRender";
    image_->SetBounds(1, 1, 300, 300);
    image_->Stretch = true;
    image_->Proportional = true;
    image_->SetPicture(TDibSurface::Create(RenderRect.right, RenderRect.bottom));
    image_->OnMouseDown = [this](TControl&, TMouseButton button, TShiftState, int x, int y) {
        ImageMouseDown(button, x, y);
    };
    image_->OnMouseMove = [this](TControl&, TShiftState shift, int x, int y) { ImageMouseMove(shift, x, y); };
    image_->OnMouseUp = [this](TControl&, TMouseButton button, TShiftState, int, int) { ImageMouseUp(button); };

    struct TSliderRow {
        const wchar_t* Name;
        const wchar_t* Label;
        const wchar_t* Reset;
        const wchar_t* ResetHint;
        int Default;
        TTrackBar* TRenderWindow::*Slider;
    };
    static constexpr TSliderRow rows[] = {
        {L"trBarBright", L"Brightness:", L"SpeedButtonBright", L"Reset Brightness", DefaultBrightness,
         &TRenderWindow::bright_},
        {L"trBarZoom", L"Zoom:", L"SpeedButtonZoom", L"Reset Zoom", DefaultZoom, &TRenderWindow::zoom_},
        {L"trBarZ", L"Distance:", L"SpeedButtonDistance", L"Reset Distance", DefaultDistance,
         &TRenderWindow::distance_},
    };
    int top = 312;
    for (const TSliderRow& row : rows) {
        TLabel& label = Make<TLabel>(row.Label);
        label.SetBounds(6, top + 4, 58, 16);
        TTrackBar& slider = Make<TTrackBar>();
        slider.Name = row.Name;
        slider.SetBounds(62, top, 218, 22);
        slider.SetShowTicks(false);
        slider.SetRange(1, 100);
        slider.SetPageSize(10);
        slider.SetPosition(row.Default);
        slider.Tag = slider.Position();
        slider.OnChange = [this](TControl& sender) { SliderChange(static_cast<TTrackBar&>(sender)); };
        this->*row.Slider = &slider;
        TSpeedButton& reset = Make<TSpeedButton>(L"R");
        reset.Name = row.Reset;
        reset.Hint = row.ResetHint;
        reset.SetBounds(284, top + 1, 20, 20);
        const int value = row.Default;
        reset.OnClick = [this, &slider, value](TControl&) { ResetSlider(slider, value); };
        top += 23;
    }
    zoom_->SetMax(DefaultZoomMax);

    resolution_ = &Make<TTrackBar>(true);
    resolution_->Name = L"trBarRes";
    resolution_->SetBounds(314, 4, 34, 128);
    resolution_->SetRange(1, ResolutionMax);
    resolution_->SetPageSize(5);
    resolution_->SetShowTicks(false);
    resolution_->OnChange = [this](TControl&) { ResolutionChange(); };
    editRes_ = &Make<TEdit>();
    editRes_->Name = L"EditRes";
    editRes_->SetBounds(310, 136, 40, 21);
    editRes_->SetMaxLength(4);
    editRes_->OnChange = [this](TControl&) { EditResChange(); };
    editRes_->OnExit = [this](TControl&) { EditResExit(); };

    struct TToolButton {
        const wchar_t* Name;
        const wchar_t* Caption;
        const wchar_t* Glyph;
        const wchar_t* Hint;
        bool Toggle;
        bool Down;
    };
    static constexpr TToolButton buttons[] = {
        {ButtonUpdate, L"", L"GLYPH_REFRESH", L"Auto update render", true, true},
        {ButtonXY, L"F / B", nullptr, L"Front / Back (Invert)", true, true},
        {ButtonWall, L"Wall", nullptr, L"Wall / Fog", true, true},
        {ButtonColor, L"Color", nullptr, L"Color Picker", true, false},
        {ButtonSave, L"", L"GLYPH_SAVE", L"Save render\rRight-click to save with tranparency", true, false},
        {ButtonQuality, L"", nullptr, L"Glow", true, true},
    };
    top = 162;
    int group = 1;
    for (const TToolButton& entry : buttons) {
        TSpeedButton& button = Make<TSpeedButton>(entry.Caption);
        button.Name = entry.Name;
        button.Hint = entry.Hint;
        if (entry.Glyph != nullptr) {
            button.SetGlyph(LoadGlyphIcon(entry.Glyph));
        }
        button.SetBounds(310, top, 40, 24);
        button.GroupIndex = group++;
        button.AllowAllUp = true;
        button.SetDown(entry.Down);
        top += 27;
    }
    Button(ButtonQuality).SetVisible(false);
    Button(ButtonQuality).OnClick = [this](TControl&) {
        if (FileShown()) {
            DoRender();
        }
    };
    Button(ButtonUpdate).OnClick = [this](TControl&) {
        if (FileShown()) {
            DoRender();
        }
    };
    Button(ButtonXY).OnClick = [this](TControl&) { ButtonUpdateClick(); };
    Button(ButtonWall).OnClick = [this](TControl&) { ButtonUpdateClick(); };
    Button(ButtonWall).Tag = DefaultFogFactor;
    Button(ButtonColor).OnClick = [this](TControl&) { ColorClick(); };
    Button(ButtonColor).OnMouseUp = [this](TControl&, TMouseButton button, TShiftState, int, int) {
        if (button == TMouseButton::Right) {
            lightColor_ = DefaultLightColor;
            ButtonUpdateClick();
        }
    };
    // A toggle only so that it can be held down while the work runs.
    Button(ButtonSave).OnClick = [this](TControl& sender) {
        static_cast<TSpeedButton&>(sender).SetDown(false);
        SaveRender(false);
    };
    Button(ButtonSave).OnMouseUp = [this](TControl&, TMouseButton button, TShiftState, int, int) {
        if (button == TMouseButton::Right) {
            SaveRender(true);
        }
    };

    center_ = &Make<TButton>(L"Center");
    center_->Name = L"ButtonCenter";
    center_->SetBounds(310, 328, 40, 24);
    center_->OnClick = [this](TControl&) {
        spotOffset_ = {0, 0};
        ButtonUpdateClick();
    };
    close_ = &Make<TButton>(L"&Close");
    close_->Name = L"ButtonClose";
    close_->SetBounds(310, 355, 40, 24);
    close_->SetCancel(true);
    close_->OnClick = [this](TControl&) { Close(); };
}

TSpeedButton& TRenderWindow::Button(const wchar_t* name) const {
    for (const auto& child : Controls()) {
        if (child->Name == name) {
            if (auto* button = dynamic_cast<TSpeedButton*>(child.get())) {
                return *button;
            }
        }
    }
    throw std::logic_error("no such button in the render window");
}

void TRenderWindow::ReadSettings() {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int left = (screenWidth - Width()) / 2;
    int top = (screenHeight - Height()) / 2;
    if (links_.SettingsPath.empty()) {
        SetBounds(left, top, Width(), Height());
        resolution_->SetPosition(5);
        resolution_->Tag = resolution_->Position();
        colorDialog_->CustomColors = ParseCustomColors(DefaultCustomColors);
        return;
    }
    const TIniFile ini(links_.SettingsPath);
    left = ReadNumber(ini, L"Left", left);
    top = ReadNumber(ini, L"Top", top);
    SetBounds(left, top, Width(), Height());
    resolution_->SetPosition(ReadNumber(ini, L"Resolution", 5));
    resolution_->Tag = resolution_->Position();
    // Slider positions outside their range are kept inside it by the sliders.
    bright_->SetPosition(ini.ReadInteger(Section, L"Brightness", DefaultBrightness));
    zoom_->SetPosition(ini.ReadInteger(Section, L"Zoom", DefaultZoom));
    distance_->SetPosition(ini.ReadInteger(Section, L"Dist", DefaultDistance));
    Button(ButtonXY).SetDown(!ini.ReadBool(Section, L"Invert", false));
    Button(ButtonWall).SetDown(ini.ReadBool(Section, L"Wall", true));
    const int fog = ini.ReadInteger(Section, L"Fog", DefaultFogFactor);
    Button(ButtonWall).Tag = fog <= 0 ? 1 : fog;
    Button(ButtonQuality).SetDown((ReadNumber(ini, L"Radiocity", 1) & 0xFF) != 0);
    Button(ButtonUpdate).SetDown((ReadNumber(ini, L"AutoR", 1) & 0xFF) != 0);
    lightColor_ = ColorToLightColor(static_cast<COLORREF>(ReadNumber(ini, L"Col", 12840191)));
    colorDialog_->CustomColors = ParseCustomColors(ini.ReadString(Section, L"CusCol", DefaultCustomColors));
    if (ReadNumber(ini, L"Ver", 0) == 0) {
        bright_->SetPosition(DefaultBrightness);
        zoom_->SetPosition(DefaultZoom);
        distance_->SetPosition(DefaultDistance);
    }
    for (TTrackBar* slider : {bright_, zoom_, distance_}) {
        slider->Tag = slider->Position();
    }
}

void TRenderWindow::WriteSettings() {
    if (settingsWritten_) {
        return;
    }
    settingsWritten_ = true;
    if (links_.SettingsPath.empty() || !links_.MayWriteSettings || !links_.MayWriteSettings()) {
        return;
    }
    try {
        TIniFile ini(links_.SettingsPath);
        const auto number = [&](const wchar_t* key, long long value) {
            ini.WriteString(Section, key, std::to_wstring(value));
        };
        const auto flag = [&](const wchar_t* key, bool value) { ini.WriteString(Section, key, value ? L"1" : L"0"); };
        number(L"Left", Left());
        number(L"Top", Top());
        number(L"Brightness", bright_->Position());
        number(L"Zoom", zoom_->Position());
        number(L"Resolution", resolution_->Position());
        number(L"Dist", distance_->Position());
        flag(L"Radiocity", Button(ButtonQuality).Down());
        flag(L"AutoR", Button(ButtonUpdate).Down());
        flag(L"Invert", !Button(ButtonXY).Down());
        flag(L"Wall", Button(ButtonWall).Down());
        number(L"Fog", Button(ButtonWall).Tag);
        number(L"Col", LightColorToColor(lightColor_));
        number(L"Ver", Tag);
        ini.WriteString(Section, L"CusCol", CustomColorsText(colorDialog_->CustomColors));
    } catch (...) {
        if (links_.SettingsWriteFailed) {
            links_.SettingsWriteFailed();
        }
    }
}

TRenderWindowSettings TRenderWindow::Settings() const {
    TRenderWindowSettings settings;
    settings.WallDown = Button(ButtonWall).Down();
    settings.FrontDown = Button(ButtonXY).Down();
    settings.Distance = distance_->Position();
    settings.Brightness = bright_->Position();
    settings.Zoom = zoom_->Position();
    settings.ZoomMax = zoom_->Max();
    settings.FogFactor = static_cast<std::int32_t>(Button(ButtonWall).Tag);
    settings.LightColor = lightColor_;
    return settings;
}

bool TRenderWindow::AutoUpdate() const {
    return Button(ButtonUpdate).Down();
}

bool TRenderWindow::FileShown() const {
    return links_.CurrentFilePath && !links_.CurrentFilePath().empty();
}

bool TRenderWindow::CurrentFileIsNotTypeA() const {
    return links_.CurrentRecord().PhotType != 3;
}

void TRenderWindow::FillWindowRenderParams(HDC canvas, const RECT& rect, POINT offset, bool transparent,
                                           TRenderParams& params) const {
    const tIES& ies = links_.CurrentRecord();
    FillRenderParams(ies, canvas, rect, rect, offset, RenderPlaneFor(ies, links_.PlaneIndex()), transparent, 0,
                     Settings(), params);
}

void TRenderWindow::DoRender() {
    if (!ready_) {
        return;
    }
    TRenderParams params;
    FillWindowRenderParams(image_->Picture().Dc(), RenderRect, spotOffset_, false, params);
    if (RectArea(RenderRect) > 0) {
        // A failure leaves what the render painted: the button face for a bad record, black for type A.
        RenderLight(params);
    }
    image_->Invalidate();
}

void TRenderWindow::ButtonUpdateClick() {
    if (!FileShown()) {
        return;
    }
    DoRender();
    image_->SetCursor(CurrentFileIsNotTypeA() ? RenderHandCursor : Cursors::Default);
}

void TRenderWindow::CurrentFileChanged() {
    if (Visible() && AutoUpdate()) {
        ButtonUpdateClick();
    }
}

void TRenderWindow::FormShow() {
    ButtonUpdateClick();
    // Only a slider moved meanwhile writes its size; one typed before stays.
    ResolutionChange();
}

void TRenderWindow::SliderChange(TTrackBar& slider) {
    if (slider.Position() == slider.Tag) {
        return;
    }
    slider.Tag = slider.Position();
    DoRender();
}

void TRenderWindow::ResetSlider(TTrackBar& slider, int value) {
    slider.SetPosition(value);
    FormShow();
}

void TRenderWindow::ResolutionChange() {
    if (resolution_->Position() == resolution_->Tag) {
        return;
    }
    resolution_->Tag = resolution_->Position();
    editRes_->SetText(ResolutionText(resolution_->Position(), resolution_->Max()));
}

void TRenderWindow::EditResChange() {
    const std::wstring text = editRes_->Text();
    int size = 0;
    if (!ParseNumber(text, size) || size <= 9) {
        return;
    }
    editRes_->Hint = L"Resolution " + text + L"x" + text;
    resolution_->Hint = editRes_->Hint;
    // The slider follows the typed number without putting its own text over what the user is typing.
    const int position = ResolutionPosition(size, resolution_->Max());
    resolution_->Tag = position;
    resolution_->SetPosition(position);
}

void TRenderWindow::EditResExit() {
    int size = 0;
    if (!ParseNumber(editRes_->Text(), size)) {
        editRes_->SetText(ResolutionText(resolution_->Position(), resolution_->Max()));
    }
}

void TRenderWindow::ColorClick() {
    TSpeedButton& button = Button(ButtonColor);
    button.SetDown(true);
    colorDialog_->Color = LightColorToColor(lightColor_);
    colorDialog_->FullOpen = true;
    const bool accepted = colorDialog_->Execute(Handle());
    button.SetDown(false);
    if (accepted) {
        lightColor_ = ColorToLightColor(colorDialog_->Color);
        ButtonUpdateClick();
    }
}

void TRenderWindow::ImageMouseDown(TMouseButton button, int x, int y) {
    if (button != TMouseButton::Left || !FileShown() || !CurrentFileIsNotTypeA()) {
        return;
    }
    dragging_ = true;
    lastMouse_ = {x, y};
    FillWindowRenderParams(image_->Picture().Dc(), RenderRect, spotOffset_, false, dragParams_);
    image_->SetCursor(RenderHandDragCursor);
    Application().SetScreenCursor(RenderHandDragCursor);
}

void TRenderWindow::ImageMouseMove(TShiftState shift, int x, int y) {
    if (!dragging_ || shift != TShiftState::Left) {
        return;
    }
    const int dx = x - lastMouse_.x;
    const int dy = y - lastMouse_.y;
    if (dx == 0 && dy == 0) {
        return;
    }
    spotOffset_.x -= dx;
    spotOffset_.y -= dy;
    TDibSurface& picture = image_->Picture();
    {
        // Through a copy, since the old and the new place overlap.
        const TDibSurface before = TDibSurface::Create(RenderRect.right, RenderRect.bottom);
        if (before) {
            BitBlt(before.Dc(), 0, 0, RenderRect.right, RenderRect.bottom, picture.Dc(), 0, 0, SRCCOPY);
            BitBlt(picture.Dc(), dx, dy, RenderRect.right, RenderRect.bottom, before.Dc(), 0, 0, SRCCOPY);
        }
    }
    // The settings taken at the start of the drag hold for all of it; only the uncovered strips are rendered.
    const TDragStrips strips = DragStrips(dx, dy);
    dragParams_.SpotOffset = spotOffset_;
    for (const RECT& strip : {strips.Horizontal, strips.Vertical}) {
        if (RectArea(strip) > 0) {
            dragParams_.DrawRect = strip;
            RenderLight(dragParams_);
        }
    }
    image_->Invalidate();
    lastMouse_ = {x, y};
}

void TRenderWindow::ImageMouseUp(TMouseButton button) {
    if (button == TMouseButton::Left && dragging_) {
        dragging_ = false;
        image_->SetCursor(RenderHandCursor);
        Application().SetScreenCursor(Cursors::Default);
    } else if (button == TMouseButton::Right) {
        spotOffset_ = {0, 0};
        ButtonUpdateClick();
    }
}

void TRenderWindow::Tell(const std::wstring& text) {
    if (ShowMessage) {
        ShowMessage(text);
    } else {
        MessageDialog(text, TMessageKind::Warning, MessageButtons::Ok);
    }
}

TSaveDialogParams TRenderWindow::SaveRequest(int size, bool transparent) const {
    TSaveDialogParams request;
    request.Owner = Application().Handle();
    request.Size = size;
    request.AskOverwrite = true;
    request.Option = transparent;
    request.Title = L"Save Photometric Render";
    request.FilterProc = [](int index, bool option, TFilterStruct& filters) { RenderFilters(index, option, filters); };
    // The export of several files draws on its own thread while the window goes on, so the request keeps copies.
    request.SaveProc = [settings = Settings(), offset = spotOffset_,
                        plane = links_.PlaneIndex()](int filterIndex, const std::wstring& fileName, int pictureSize,
                                                     const tIES& ies, bool option, TResultPair& result) {
        SaveRenderFile(filterIndex, fileName, pictureSize, ies, option, settings, offset, plane, result);
    };
    request.UserPref = &RenderDialogPref();
    return request;
}

void TRenderWindow::SaveRender(bool transparent) {
    if (!FileShown()) {
        return;
    }
    int size = 0;
    if (!ParseNumber(editRes_->Text(), size) || size <= 0) {
        Tell(L"Nothing was saved: the picture size \"" + editRes_->Text() + L"\" is not a number of pixels above 0.");
        return;
    }
    if (!links_.ExportSelected) {
        return;
    }
    // The export shows what went wrong itself.
    TSpeedButton& button = Button(ButtonSave);
    button.SetDown(true);
    TResultPair result;
    links_.ExportSelected(SaveRequest(size, transparent), result);
    button.SetDown(false);
}
