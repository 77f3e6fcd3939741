#include "ui/main/settings.h"

#include <windows.h>

#include "controls/group_box_ex.h"
#include "controls/slider.h"
#include "core/paths.h"
#include "core/results.h"
#include "core/win/file_system.h"
#include "core/win/system_messages.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/edit.h"
#include "toolkit/ini_file.h"
#include "toolkit/panel.h"
#include "toolkit/radio_button.h"
#include "toolkit/speed_button.h"
#include "toolkit/track_bar.h"
#include "toolkit/tree_view.h"
#include "ui/main/diagram_view.h"
#include "ui/main/favorites.h"
#include "ui/main/main_state.h"
#include "ui/main/main_window.h"

#include <climits>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

constexpr int DesignDpi = 96;
constexpr int MaxLength = 32767;

constexpr const wchar_t* Viewer = L"Viewer";
constexpr const wchar_t* Thumb = L"Thumb";
constexpr const wchar_t* Options = L"Options";
constexpr const wchar_t* DialogSection = L"Dialog";
constexpr const wchar_t* Favorites = L"Favorites";

// The option boxes that keep a section, with the folding each has when its section does not say.
struct TBoxSection {
    const wchar_t* Name;
    bool Collapsed;
};
constexpr TBoxSection BoxSections[] = {
    {L"GroupBoxExOptions", false},  {L"GroupBoxExFilter", false},     {L"GroupBoxExView", false},
    {L"GroupBoxExTree", true},      {L"GroupBoxExList", true},        {L"GroupBoxExEye", true},
    {L"GroupBoxExFavorites", true}, {L"GroupBoxExIntegration", true}, {L"GroupBoxExOther", true},
    {L"GroupBoxExAbout", false},
};

// The close writes "Other" before "Integration", the reverse of the reading order.
constexpr const wchar_t* SavedBoxes[] = {
    L"GroupBoxExOptions", L"GroupBoxExFilter",    L"GroupBoxExView",  L"GroupBoxExTree",        L"GroupBoxExList",
    L"GroupBoxExEye",     L"GroupBoxExFavorites", L"GroupBoxExOther", L"GroupBoxExIntegration", L"GroupBoxExAbout",
};

// The magnifier's index of refraction and radius, kept also outside their box.
struct TLensKey {
    const wchar_t* Key;
    const wchar_t* Control;
};
constexpr TLensKey LensKeys[] = {{L"K", L"TrackBarK"}, {L"R", L"TrackBarR"}};

bool IsHexText(std::wstring_view text) {
    for (const wchar_t ch : text) {
        if (!((ch >= L'0' && ch <= L'9') || (ch >= L'A' && ch <= L'F') || (ch >= L'a' && ch <= L'f'))) {
            return false;
        }
    }
    return true;
}

std::string Narrow(std::wstring_view text) {
    return {text.begin(), text.end()};
}

std::wstring Widen(std::string_view text) {
    return {text.begin(), text.end()};
}

// Reads the values of one load; a value that is there but unusable takes the default and is counted, so that the
// rest still loads and the failure is told once at the end.
class TValueReader {
public:
    explicit TValueReader(const TIniFile& ini) : ini_(ini) {}

    std::optional<std::wstring> Text(const std::wstring& section, const std::wstring& key) const {
        // A default that no value can have tells a missing key from an empty one.
        static const std::wstring missing = L"\x01missing";
        std::wstring value = ini_.ReadLongString(section, key, missing);
        if (value == missing) {
            return std::nullopt;
        }
        return value;
    }

    int Integer(const std::wstring& section, const std::wstring& key, int fallback, int min = INT_MIN,
                int max = INT_MAX) {
        const std::optional<std::wstring> text = Text(section, key);
        if (!text) {
            return fallback;
        }
        try {
            const int value = TextToInteger(*text);
            if (value >= min && value <= max) {
                return value;
            }
        } catch (const std::invalid_argument&) {
        }
        ++bad_;
        return fallback;
    }

    bool Flag(const std::wstring& section, const std::wstring& key, bool fallback) {
        return Integer(section, key, fallback ? 1 : 0) != 0;
    }

    // A UTF-16 text kept as hex digits, four to a unit.
    std::wstring HexPath(const std::wstring& section, const std::wstring& key) {
        const std::optional<std::wstring> text = Text(section, key);
        if (!text) {
            return {};
        }
        if (text->size() % 4 != 0 || !IsHexText(*text)) {
            ++bad_;
            return {};
        }
        return HexToWide(Narrow(*text));
    }

    void Bad() { ++bad_; }
    int BadCount() const { return bad_; }

private:
    const TIniFile& ini_;
    int bad_ = 0;
};

RECT PrimaryCentred(int width, int height) {
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    return {left, top, left + width, top + height};
}

void PlaceWindow(HWND window, RECT rect) {
    // A window kept from a screen that is gone comes back on the primary one.
    if (MonitorFromRect(&rect, MONITOR_DEFAULTTONULL) == nullptr) {
        rect = PrimaryCentred(rect.right - rect.left, rect.bottom - rect.top);
    }
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    placement.flags = 0;
    placement.showCmd = IsWindowVisible(window) ? SW_SHOWNORMAL : SW_HIDE;
    placement.rcNormalPosition = rect;
    SetWindowPlacement(window, &placement);
}

void LoadGroupBoxSettings(TGroupBoxEx& box, TValueReader& in, bool collapsedDefault) {
    const std::wstring& section = box.Name;
    // The box's checked radio button by name; a name that is none of them leaves the buttons as they are.
    std::optional<std::wstring> checkedRadio = in.Text(section, L"RB");
    if (checkedRadio) {
        bool known = false;
        for (const auto& child : box.Controls()) {
            known = known || (dynamic_cast<TRadioButton*>(child.get()) != nullptr && child->Name == *checkedRadio);
        }
        if (!known) {
            in.Bad();
            checkedRadio.reset();
        }
    }
    for (const auto& child : box.Controls()) {
        const std::wstring& key = child->Name;
        if (auto* track = dynamic_cast<TTrackBar*>(child.get())) {
            track->SetPosition(in.Integer(section, key, track->Position(), track->Min(), track->Max()));
        } else if (auto* combo = dynamic_cast<TComboBox*>(child.get())) {
            combo->SetItemIndex(in.Integer(section, key, combo->ItemIndex(), 0, combo->Count() - 1));
        } else if (auto* edit = dynamic_cast<TEdit*>(child.get())) {
            edit->SetText(in.Text(section, key).value_or(key == L"EditFilter" ? L"" : L"-1"));
        } else if (auto* radio = dynamic_cast<TRadioButton*>(child.get())) {
            if (checkedRadio) {
                radio->SetChecked(key == *checkedRadio);
            }
        } else if (auto* check = dynamic_cast<TCheckBox*>(child.get())) {
            const int current = static_cast<int>(check->State());
            // A box whose third state only the program sets keeps it too.
            const int state = in.Integer(section, key, current, 0, 2);
            // The click handler runs once either way, so that every option takes effect.
            if (state == current) {
                check->Click();
            } else {
                check->SetState(static_cast<TCheckState>(state));
            }
        }
    }
    box.SetCollapsed(in.Integer(section, L"Collapsed", collapsedDefault ? 1 : 0, 0, 1) != 0);
}

void SaveGroupBoxSettings(const TGroupBoxEx& box, TIniFile& ini) {
    const std::wstring& section = box.Name;
    ini.WriteInteger(section, L"Collapsed", box.Collapsed() ? 1 : 0);
    for (const auto& child : box.Controls()) {
        const std::wstring& key = child->Name;
        if (const auto* track = dynamic_cast<const TTrackBar*>(child.get())) {
            ini.WriteInteger(section, key, track->Position());
        } else if (const auto* combo = dynamic_cast<const TComboBox*>(child.get())) {
            ini.WriteInteger(section, key, combo->ItemIndex());
        } else if (const auto* edit = dynamic_cast<const TEdit*>(child.get())) {
            ini.WriteString(section, key, edit->Text());
        } else if (const auto* radio = dynamic_cast<const TRadioButton*>(child.get())) {
            if (radio->Checked()) {
                ini.WriteString(section, L"RB", key);
            }
        } else if (const auto* check = dynamic_cast<const TCheckBox*>(child.get())) {
            ini.WriteInteger(section, key, static_cast<int>(check->State()));
        }
    }
}

void LoadFavorites(TValueReader& in, std::vector<TFavoriteRec>& favorites) {
    favorites.clear();
    // The keys run without gaps from 0; the first missing one ends the list.
    for (int i = 0;; ++i) {
        const std::optional<std::wstring> value = in.Text(Favorites, L"folder" + std::to_wstring(i));
        if (!value || *value == L"***") {
            return;
        }
        // Two hex digits of the state byte, then the path as hex text.
        const std::wstring_view state = std::wstring_view(*value).substr(0, 2);
        const std::wstring_view path = std::wstring_view(*value).substr(state.size());
        if (path.empty() || path.size() % 4 != 0 || !IsHexText(path)) {
            in.Bad();
            continue;
        }
        TFavoriteRec favorite;
        if (state.size() == 2 && IsHexText(state)) {
            favorite.State = static_cast<std::uint8_t>(std::stoi(std::wstring(state), nullptr, 16));
        } else {
            in.Bad();
        }
        favorite.Path = HexToWide(Narrow(path));
        favorites.push_back(std::move(favorite));
    }
}

void SaveFavorites(TIniFile& ini, const std::vector<TFavoriteRec>& favorites) {
    if (ini.SectionExists(Favorites)) {
        ini.EraseSection(Favorites);
    }
    static constexpr char digits[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < favorites.size(); ++i) {
        const TFavoriteRec& favorite = favorites[i];
        std::wstring path = favorite.Path;
        // A bare drive name is kept as its root folder.
        if (const auto colon = path.find(L':'); colon != std::wstring::npos && colon + 1 == path.size()) {
            path += L'\\';
        }
        std::wstring value{static_cast<wchar_t>(digits[favorite.State >> 4]),
                           static_cast<wchar_t>(digits[favorite.State & 15])};
        value += Widen(WideToHex(path));
        ini.WriteString(Favorites, L"folder" + std::to_wstring(i), value);
    }
}

} // namespace

TSettings::TSettings(TMainParts& parts, std::wstring path) : parts_(parts), path_(std::move(path)) {
    OnReadError = [] {
        // The error is in the file's values, not in a system call.
        SetLastError(0);
        ShowLastErrorBoxEx(ErrorCodes::SettingsNotRead, "Initialization error\rUnable to read configuration",
                           MB_ICONHAND);
    };
}

std::wstring TSettings::SettingsPath() {
    return ExtractFilePathW(GetExePathW()) + L"ies.ini";
}

void TSettings::Load() {
    TMainWindow& window = parts_.Window;
    TMainState& state = parts_.State;
    state.ListRefillLock = false;

    const TIniFile ini(path_);
    TValueReader in(ini);

    const int thumbSize = in.Integer(Thumb, L"Size", 100);
    state.ThumbSize = thumbSize <= 0 ? 100 : thumbSize;
    state.ThumbBorder = in.Integer(Thumb, L"Border", 20, 0, MaxLength);

    state.StartPath = in.HexPath(Viewer, L"Path");
    const int width = in.Integer(Viewer, L"Width", 1000, 1, MaxLength);
    const int height = in.Integer(Viewer, L"Height", 768, 1, MaxLength);
    const RECT centred = PrimaryCentred(width, height);
    const int left = in.Integer(Viewer, L"Left", centred.left);
    const int top = in.Integer(Viewer, L"Top", centred.top);
    PlaceWindow(window.Handle(), {left, top, left + width, top + height});
    window.Position = TFormPosition::Designed;

    if (auto* ortho = window.Find<TSpeedButton>(L"SpeedButtonOrtho")) {
        ortho->SetDown(in.Flag(Viewer, L"Ortho", true));
    }
    if (auto* fit = window.Find<TSpeedButton>(L"SpeedButtonFit")) {
        fit->SetDown(in.Flag(Viewer, L"Fit", false));
    }
    // Only normal and maximised are taken; a minimised window would start out of sight.
    const bool maximized = in.Integer(Viewer, L"State", 0) == 2;
    window.PanelImage().SetHeight(in.Integer(Viewer, L"Tree", 488, 0, MaxLength));
    window.PanelLeftAll().SetWidth(in.Integer(Viewer, L"Right", 460, 0, MaxLength));
    state.InfoLines = in.Integer(Viewer, L"Info", 7, 1, 7);
    state.DpiSetting = in.Integer(Viewer, L"dpi", -1);

    const bool panel = in.Flag(Options, L"Panel", true);
    window.PanelMain().SetVisible(panel);
    window.PanelMain().SetEnabled(panel);
    for (const wchar_t* name : {L"TrackBarK", L"TrackBarR"}) {
        if (auto* track = window.Find<TTrackBar>(name)) {
            // The keys are the names' last letters.
            track->SetPosition(
                in.Integer(Options, std::wstring(1, name[8]), track->Position(), track->Min(), track->Max()));
        }
    }

    TDialogSettings& dialog = Dialog;
    dialog.BackgroundIndex = in.Integer(DialogSection, L"bs", 2);
    dialog.DlgWidth = in.Integer(DialogSection, L"width", 0);
    dialog.DlgHeight = in.Integer(DialogSection, L"height", 0);
    dialog.DlgLeft = in.Integer(DialogSection, L"x", 0);
    dialog.DlgTop = in.Integer(DialogSection, L"y", 0);
    dialog.PreviewWidth = in.Integer(DialogSection, L"preview", 0);
    dialog.LiveSplitter = in.Flag(DialogSection, L"showContents", true);
    dialog.RenderFolder = in.HexPath(DialogSection, L"pathR");
    dialog.RenderFilterIndex = in.Integer(DialogSection, L"indexR", 0);
    dialog.PictureFolder = in.HexPath(DialogSection, L"pathD");
    dialog.PictureFilterIndex = in.Integer(DialogSection, L"indexD", 0);

    LoadFavorites(in, state.Favorites);
    // The records stay as read; the favourites are made from them, those whose folders are gone included.
    if (parts_.Favorites != nullptr) {
        parts_.Favorites->LoadFromState();
    }

    for (const TBoxSection& section : BoxSections) {
        if (auto* box = window.Find<TGroupBoxEx>(section.Name)) {
            LoadGroupBoxSettings(*box, in, section.Collapsed);
        }
    }

    if (auto* fwhm = window.Find<TCheckBox>(L"CheckBoxFWHM")) {
        fwhm->SetState(static_cast<TCheckState>(in.Integer(Viewer, L"FWHM", 0, 0, 2)));
    }

    if (parts_.Diagram != nullptr) {
        // Whatever plane the slider stands on next was not drawn by it yet.
        parts_.Diagram->LastDrawnPlane = window.TrackBarDegree().Min();
    }
    ApplyWindowState(maximized);
    if (in.BadCount() > 0 && OnReadError) {
        OnReadError();
    }
}

void TSettings::ApplyWindowState(bool maximize) {
    maximizeAtShow_ = maximize;
    if (!maximize) {
        return;
    }
    TMainWindow& window = parts_.Window;
    if (IsWindowVisible(window.Handle())) {
        maximizeAtShow_ = false;
        ShowWindow(window.Handle(), SW_MAXIMIZE);
        return;
    }
    if (std::exchange(showHooked_, true)) {
        return;
    }
    // A hidden window cannot be maximised without showing it: that waits for the first showing.
    window.OnShow = [this, previous = std::move(window.OnShow)](TControl& sender) {
        if (previous) {
            previous(sender);
        }
        if (std::exchange(maximizeAtShow_, false)) {
            ShowWindow(parts_.Window.Handle(), SW_SHOWMAXIMIZED);
        }
    };
}

void TSettings::Save() {
    TMainWindow& window = parts_.Window;
    const TMainState& state = parts_.State;
    try {
        TIniFile ini(path_);
        const int borderWidth = window.Width() - window.ClientWidth();
        const int borderHeight = window.Height() - window.ClientHeight();
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        if (GetWindowPlacement(window.Handle(), &placement)) {
            const RECT& normal = placement.rcNormalPosition;
            ini.WriteInteger(Viewer, L"State", placement.showCmd == SW_SHOWMAXIMIZED ? 2 : 0);
            // The window is going: it leaves the screen now rather than after the whole file is written.
            ShowWindow(window.Handle(), SW_HIDE);
            ini.WriteInteger(Viewer, L"Width", ToDesignDpi(normal.right - normal.left, borderWidth));
            ini.WriteInteger(Viewer, L"Height", ToDesignDpi(normal.bottom - normal.top, borderHeight));
            ini.WriteInteger(Viewer, L"Left", normal.left);
            ini.WriteInteger(Viewer, L"Top", normal.top);
        } else {
            const HWND handle = window.Handle();
            ini.WriteInteger(Viewer, L"State", IsZoomed(handle) ? 2 : IsIconic(handle) ? 1 : 0);
            ShowWindow(handle, SW_SHOWNOACTIVATE);
            ShowWindow(handle, SW_HIDE);
            ini.WriteInteger(Viewer, L"Width", ToDesignDpi(window.Width(), borderWidth));
            ini.WriteInteger(Viewer, L"Height", ToDesignDpi(window.Height(), borderHeight));
            ini.WriteInteger(Viewer, L"Left", window.Left());
            ini.WriteInteger(Viewer, L"Top", window.Top());
        }

        const auto* fit = window.Find<TSpeedButton>(L"SpeedButtonFit");
        const auto* ortho = window.Find<TSpeedButton>(L"SpeedButtonOrtho");
        ini.WriteBool(Viewer, L"Fit", fit != nullptr && fit->Down());
        ini.WriteBool(Viewer, L"Ortho", ortho != nullptr && ortho->Down());
        ini.WriteInteger(Viewer, L"Tree", ToDesignDpi(window.PanelImage().Height(), 0));
        ini.WriteInteger(Viewer, L"Right", ToDesignDpi(window.PanelLeftAll().Width(), 0));
        ini.WriteInteger(Viewer, L"Info", window.InfoLineCount());
        ini.WriteString(Viewer, L"Path", SelectedNodeNamePath());

        for (const TLensKey& lens : LensKeys) {
            if (const auto* track = window.Find<TTrackBar>(lens.Control)) {
                ini.WriteInteger(Options, lens.Key, track->Position());
            }
        }
        ini.WriteBool(Options, L"Panel", window.PanelMain().Visible());

        const TDialogSettings& dialog = Dialog;
        ini.WriteInteger(DialogSection, L"bs", dialog.BackgroundIndex);
        ini.WriteInteger(DialogSection, L"width", dialog.DlgWidth);
        ini.WriteInteger(DialogSection, L"height", dialog.DlgHeight);
        ini.WriteInteger(DialogSection, L"x", dialog.DlgLeft);
        ini.WriteInteger(DialogSection, L"y", dialog.DlgTop);
        ini.WriteInteger(DialogSection, L"preview", dialog.PreviewWidth);
        ini.WriteString(DialogSection, L"pathR", Widen(WideToHex(dialog.RenderFolder)));
        ini.WriteInteger(DialogSection, L"indexR", dialog.RenderFilterIndex);
        ini.WriteString(DialogSection, L"pathD", Widen(WideToHex(dialog.PictureFolder)));
        ini.WriteInteger(DialogSection, L"indexD", dialog.PictureFilterIndex);
        ini.WriteBool(DialogSection, L"showContents", dialog.LiveSplitter);

        for (const wchar_t* name : SavedBoxes) {
            if (const auto* box = window.Find<TGroupBoxEx>(name)) {
                SaveGroupBoxSettings(*box, ini);
            }
        }
        // The listed folder's favourite keeps the look it has now; the favourites stay in memory whatever happens here.
        if (parts_.Favorites != nullptr) {
            parts_.Favorites->StoreFavoriteState(GetNodePidl(state.ListedNode));
        }
        SaveFavorites(ini, state.Favorites);
    } catch (...) {
        // What was written before the refusal stays in the file; the window reports the failure when it goes.
        parts_.State.SettingsWriteFailed = true;
    }
}

std::wstring TSettings::SelectedNodeNamePath() const {
    const TTreeNode* selected = parts_.Window.FolderTreeView().Selected();
    if (selected == nullptr) {
        return {};
    }
    return Widen(WideToHex(CaptionChainOf(selected)));
}

int TSettings::ToDesignDpi(int value, int border) const {
    int dpi = parts_.State.DpiSetting;
    if (dpi < 0) {
        return value;
    }
    if (dpi == 0) {
        const HDC screen = GetDC(nullptr);
        dpi = GetDeviceCaps(screen, LOGPIXELSX);
        ReleaseDC(nullptr, screen);
    }
    return MulDiv(value - border, DesignDpi, dpi) + border;
}
