/*
 * Runs the dialog that saves photometric diagrams as BMP, PNG or EMF pictures, with a live preview
 * beside the options. One table of check boxes drives the layout, the settings keys and the
 * picture options, so a click, a showing and a settings read all copy box states into the same
 * options_ record. A change to a box or the colour draws the current record into an off-screen
 * bitmap, which the paint box then only copies. Saving hands the main exporter a request that
 * carries its own copy of the options. The controls must be built before the settings are read,
 * because the settings are stored into the check boxes.
 */
#include "ui/save_picture_window.h"

#include "core/win/shared_state.h"
#include "pictures/diagram_files.h"
#include "pictures/picture_pipeline.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/edit.h"
#include "toolkit/ini_file.h"
#include "toolkit/label.h"
#include "toolkit/paint_box.h"
#include "toolkit/panel.h"
#include "toolkit/speed_button.h"
#include "toolkit/up_down.h"
#include "ui/main/diagram_view.h"
#include "ui/main/main_state.h"
#include "ui/main/main_window.h"

#include <charconv>
#include <limits>

namespace {

constexpr wchar_t WindowCaption[] = L"Save Photometric Diagram";
constexpr std::int32_t PreviewFlags = dfBackground | dfDiagram | 8;

// One check box of the window: its number and name in the layout, caption, settings key and default, and the option
// fields that follow it (none for the two boxes that steer the save).
struct TSaveBox {
    int Number;
    const wchar_t* Name;
    const wchar_t* Caption;
    const wchar_t* Key;
    bool Default;
    const wchar_t* Hint;
    bool TQuickDrawOptions::*Field;
    // Looked at only when Field is set, so a box with a single option puts it in Field and leaves
    // this null.
    bool TQuickDrawOptions::*Second;
};

// The order here is the order on screen, from top to bottom. Number must be unique, as it is also
// the index into boxes_, and Key is the name in the settings file, so changing it loses the stored
// value.
constexpr TSaveBox SaveBoxes[] = {
    {1, L"CheckBox1", L"Lamp, lm", L"Lumen", true, L"", &TQuickDrawOptions::ShowLamp,
     &TQuickDrawOptions::ShowColorTemp},
    {2, L"CheckBox2", L"Max intensity", L"Maxint", true, L"", &TQuickDrawOptions::ShowMaxCd, nullptr},
    {3, L"CheckBox3", L"Power, W", L"Power", true, L"", &TQuickDrawOptions::ShowPower, nullptr},
    {4, L"CheckBox4", L"Multiplier", L"Multiplier", false, L"", &TQuickDrawOptions::ShowMult, nullptr},
    {5, L"CheckBox5", L"Degree", L"Degree", false, L"", &TQuickDrawOptions::ShowDegr, nullptr},
    {6, L"CheckBox6", L"Lamps count", L"Lamps", true, L"", &TQuickDrawOptions::ShowNLamps, nullptr},
    {7, L"CheckBox7", L"Geometry", L"Geometry", true, L"", &TQuickDrawOptions::ShowGeometry, nullptr},
    {8, L"CheckBox8", L"Type of curve", L"Type", false, L"", &TQuickDrawOptions::ShowTypeCurveIcon, nullptr},
    {9, L"CheckBox9", L"Rotation axis", L"Rotation", false, L"", &TQuickDrawOptions::ShowRotAxisIcon, nullptr},
    {10, L"CheckBox10", L"Warning icon", L"Warning", false, L"", &TQuickDrawOptions::ShowWarningIcon, nullptr},
    {11, L"CheckBox11", L"", L"Close", true, L"Close on saving", nullptr, nullptr},
    {12, L"CheckBox12", L"Text", L"Text", false, L"", &TQuickDrawOptions::TextLabels, nullptr},
    {13, L"CheckBox13", L"Group lines", L"Group", false, L"Group lines when exporting to emf",
     &TQuickDrawOptions::GroupLines, nullptr},
};

// Must stay equal to the Number of the "Close" row, which BuildControls places by hand and
// ButtonSaveClick reads.
constexpr int CloseOnSaving = 11;

// A number that is not in the table yields the first row rather than an error.
const TSaveBox& BoxSpec(int number) {
    for (const TSaveBox& entry : SaveBoxes) {
        if (entry.Number == number) {
            return entry;
        }
    }
    return SaveBoxes[0];
}

// A check-box value is on when its low byte is not 0; one that is no number keeps the box's default.
bool ReadSwitch(const TIniFile& ini, const wchar_t* key, bool fallback) {
    try {
        const std::wstring text = ini.ReadString(SavepicSection, key, fallback ? L"1" : L"0");
        // Only the low byte counts: 1 and -1 are on, while 256 is 0x100, whose low byte is 0, and
        // so is off.
        return (TextToInteger(text) & 0xFF) != 0;
    } catch (const std::exception&) {
        return fallback;
    }
}

} // namespace

// Accepts plain digits only, so a sign, a space or a decimal point gives no size. Leading zeros
// are allowed within the ten characters: "0000000300" is 300.
std::optional<int> ParsePictureSize(std::wstring_view text) {
    // Ten characters are enough for the largest int, 2147483647, and keep the sum at 9999999999 or
    // less, which long long holds without overflow. The range check after the loop then rejects
    // what int cannot hold.
    if (text.empty() || text.size() > 10) {
        return std::nullopt;
    }
    long long value = 0;
    for (const wchar_t ch : text) {
        if (ch < L'0' || ch > L'9') {
            return std::nullopt;
        }
        value = value * 10 + (ch - L'0');
    }
    if (value <= 0 || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// Strips everything but digits and moves the caret left by one for each character dropped before
// it, so that it stays beside the same digit. "3a0" with the caret at 2 becomes "30" with the
// caret at 1.
std::wstring DigitsOnly(std::wstring_view text, int& caret) {
    std::wstring digits;
    // The comparison needs the caret as it was, because caret shrinks during the loop. For "ab3"
    // with the caret at 2, both letters lie before it and the result is 0; against the shrinking
    // value the "b" would be missed.
    const int oldCaret = caret;
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        if (text[i] >= L'0' && text[i] <= L'9') {
            digits += text[i];
        } else if (i < oldCaret) {
            --caret;
        }
    }
    return digits;
}

// Returns a copy fitted to one record, leaving the caller's plane untouched for the next. With
// PlaneIndex 3 and a record of NumH 1, the copy gets the index from IndexOfZeroHPlane instead.
TQuickDrawOptions PictureOptionsFor(const TQuickDrawOptions& options, const tIES& ies) {
    TQuickDrawOptions result = options;
    if (result.PlaneIndex < 0 || result.PlaneIndex >= ies.NumH) {
        result.PlaneIndex = IndexOfZeroHPlane(ies);
    }
    return result;
}

void SaveDiagramPicture(int filterIndex, const std::wstring& fileName, int size, const tIES& ies,
                        const TQuickDrawOptions& options, TResultPair& result) {
    using TSaver = void (*)(const std::wstring&, int, int, const tIES&, const TQuickDrawOptions&, TResultPair&);
    // Indexed by filterIndex - 1, so the order must match the list in DiagramFilters. Any other
    // file type returns before the lookup and leaves result as it was.
    static constexpr TSaver savers[] = {SavePictureBmp, SavePicturePng, SavePictureEmf};
    if (filterIndex < 1 || filterIndex > 3) {
        return;
    }
    savers[filterIndex - 1](fileName, size, size, ies, PictureOptionsFor(options, ies), result);
}

// Splits a save into drawing, done here at once, and writing, done when the returned function is
// called with a file name. EMF, type 3, gives an empty function and is written through
// SaveDiagramPicture.
TPictureWrite DrawDiagramPicture(int filterIndex, int size, const tIES& ies, const TQuickDrawOptions& options) {
    if (filterIndex != 1 && filterIndex != 2) {
        return {};
    }
    const TRasterFormat format = filterIndex == 1 ? TRasterFormat::Bmp : TRasterFormat::Png;
    // Held by shared pointer so that copies of the returned function share one drawn picture,
    // which lives as long as the last of them.
    auto drawn =
        std::make_shared<const TDrawnPicture>(DrawPictureFile(size, size, ies, PictureOptionsFor(options, ies)));
    return [drawn, format](const std::wstring& fileName, TResultPair& result) {
        SaveDrawnPicture(fileName, format, *drawn, result);
    };
}

void DiagramFilters(int index, TFilterStruct& filters) {
    filters.Exts = {MakeFilterExt(L"Bitmap", L"bmp"), MakeFilterExt(L"PNG", L"png"),
                    MakeFilterExt(L"Enhanced Metafile", L"emf")};
    filters.FilterIndex = index;
    filters.DefExt = FilterDefaultExt(filters, index);
}

TWinSaveBitmap::TWinSaveBitmap(TMainParts& parts, TPictureExport& exporter, std::wstring settingsPath, TForm* owner)
    : TForm(owner != nullptr ? owner : &parts.Window), parts_(parts), exporter_(exporter),
      settingsPath_(std::move(settingsPath)) {
    Name = L"WinSaveBitmap";
    SetCaption(WindowCaption);
    SetBorderStyle(TBorderStyle::Single);
    SetBorderIcons({true, false, false});
    SetClientSize(443, 332);
    Position = TFormPosition::OwnerFormCenter;
    ShowError = [this](const std::wstring& text) {
        MessageBoxW(Handle(), text.c_str(), WindowCaption, MB_ICONWARNING);
    };
    BuildControls();

    options_ = TQuickDrawOptions{};
    // Set before LoadSettings, which returns without touching the colour when there is no settings
    // path.
    options_.BackColor = DefaultSavepicColor;
    LoadSettings();
    if (parts_.Diagram != nullptr) {
        parts_.Diagram->SetQuickDrawOptionsShort(options_, false);
    }
    // Plain colours: the pictures mix them.
    options_.TextColor = GetSysColor(COLOR_BTNTEXT);
    options_.GridColor = GetSysColor(COLOR_BTNSHADOW);

    OnShow = [this](TControl&) { FormShow(); };
    OnClose = [this](TForm&, TCloseAction&) { FormClose(); };
    // SaveSettings reads the check boxes and the main window, so both must still exist when this
    // handler runs.
    OnDestroy = [this](TControl&) {
        preview_.reset();
        SaveSettings();
    };
}

TWinSaveBitmap::~TWinSaveBitmap() = default;

void TWinSaveBitmap::BuildControls() {
    panel_ = &Make<TPanel>();
    panel_->Name = L"Panel1";
    panel_->SetBounds(0, 0, 332, 332);
    panel_->SetBevels(TBevel::Lowered);
    paintBox_ = &panel_->Make<TPaintBox>();
    paintBox_->Name = L"PaintBox";
    paintBox_->SetBounds(1, 1, 330, 330);
    paintBox_->OnPaint = [this](TControl&, HDC dc) { PaintBoxPaint(dc); };

    constexpr int left = 340;
    int top = 6;
    for (const TSaveBox& entry : SaveBoxes) {
        TCheckBox& box = Make<TCheckBox>(entry.Caption);
        box.Name = entry.Name;
        box.Hint = entry.Hint;
        box.TabStop = true;
        boxes_[entry.Number] = &box;
        // This box is placed later, beside the overwrite box. It takes no row here and gets no
        // click handler, since it changes nothing in the picture.
        if (entry.Number == CloseOnSaving) {
            continue;
        }
        box.SetBounds(left, top, 100, 17);
        // Twelve rows of 18 pixels from 6 put the size row at 222, the colour row at 248 and the
        // two small boxes at 274. Those end at 291, just above Save at 300, so one more row would
        // overlap it.
        top += 18;
        const int number = entry.Number;
        box.OnClick = [this, number](TControl&) { ApplyBox(number); };
    }

    label_ = &Make<TLabel>(L"Size");
    label_->Name = L"Label1";
    label_->SetBounds(left, top + 4, 24, 13);
    edit_ = &Make<TEdit>(L"300");
    edit_->Name = L"Edit1";
    edit_->TabStop = true;
    edit_->SetBounds(left + 26, top, 55, 21);
    upDown_ = &Make<TUpDown>();
    upDown_->Name = L"UpDown1";
    upDown_->SetBounds(left + 81, top, 16, 21);
    upDown_->SetAssociate(*edit_);
    // The limits are given to the up-down alone: a typed 5000 still passes ParsePictureSize and
    // leaves Save enabled.
    upDown_->SetRange(10, 2000);
    upDown_->SetIncrement(10);
    // Edit1Change uses upDown_ and buttonSave_, and the button is made further down, so the edit's
    // text must not be changed between here and there.
    edit_->OnChange = [this](TControl&) { Edit1Change(); };
    top += 26;

    colorButton_ = &Make<TSpeedButton>(L"Color");
    colorButton_->Name = L"SpeedButtonColor";
    colorButton_->Hint = L"Color Picker Background";
    colorButton_->GroupIndex = 1;
    colorButton_->AllowAllUp = true;
    colorButton_->SetBounds(left, top, 46, 22);
    colorButton_->OnClick = [this](TControl&) { SpeedButtonColorClick(); };
    colorButton_->OnMouseMove = [this](TControl&, TShiftState shift, int, int) { SpeedButtonColorMouseMove(shift); };
    previewButton_ = &Make<TSpeedButton>(L"Preview");
    previewButton_->Name = L"SpeedButton1";
    previewButton_->Hint = L"Preview";
    previewButton_->SetBounds(left + 50, top, 48, 22);
    previewButton_->SetEnabled(false);
    // The two boxes stay clear of Save below them, so that a click on one never lands on the other.
    top += 26;

    TCheckBox& closeOnSaving = *boxes_[CloseOnSaving];
    closeOnSaving.SetBounds(left, top, 17, 17);
    autoSave_ = &Make<TCheckBox>();
    autoSave_->Name = L"CheckBoxAutoSave";
    autoSave_->Hint = L"Force overwrite without confirmation";
    autoSave_->TabStop = true;
    autoSave_->SetBounds(left + 24, top, 17, 17);

    buttonSave_ = &Make<TButton>(L"Save");
    buttonSave_->Name = L"ButtonSave";
    buttonSave_->SetBounds(left, 300, 46, 25);
    buttonSave_->SetDefault(true);
    buttonSave_->TabStop = true;
    buttonSave_->OnClick = [this](TControl&) { ButtonSaveClick(); };
    buttonClose_ = &Make<TButton>(L"Cancel");
    buttonClose_->Name = L"ButtonClose";
    buttonClose_->SetBounds(left + 50, 300, 48, 25);
    buttonClose_->SetCancel(true);
    buttonClose_->TabStop = true;
    buttonClose_->OnClick = [this](TControl&) { ButtonCloseClick(); };

    // The same boxes as those with a true Default in SaveBoxes. These states stand when there is
    // no settings path, so a changed default has to be changed in both places.
    for (const int number : {1, 2, 3, 6, 7, 11}) {
        boxes_[number]->SetChecked(true);
    }
    autoSave_->SetChecked(true);
}

TColorDialog& TWinSaveBitmap::ColorDialog() const {
    return parts_.ColorDialog != nullptr ? *parts_.ColorDialog : ownColorDialog_;
}

// Valid only after BuildControls, and only for numbers in SaveBoxes.
TCheckBox& TWinSaveBitmap::Box(int number) const {
    return *boxes_.at(static_cast<std::size_t>(number));
}

void TWinSaveBitmap::LoadSettings() {
    if (settingsPath_.empty()) {
        return;
    }
    const TIniFile ini(settingsPath_);
    for (const TSaveBox& entry : SaveBoxes) {
        Box(entry.Number).SetChecked(ReadSwitch(ini, entry.Key, entry.Default));
    }
    // The key reads the other way round from its name: 1 checks the box, and SaveRequest then
    // turns AskOverwrite off.
    autoSave_->SetChecked(ReadSwitch(ini, L"Confirmation", true));
    // Kept as text and put into the edit by FormShow, so what is stored is not checked here.
    sizeText_ = ini.ReadString(SavepicSection, L"Size", L"300");
    try {
        options_.BackColor = static_cast<COLORREF>(
            TextToInteger(ini.ReadString(SavepicSection, L"Color", std::to_wstring(DefaultSavepicColor))));
    } catch (const std::exception&) {
        options_.BackColor = DefaultSavepicColor;
    }
    // Box states set before the window shows stay in the options for the first showing.
    for (const TSaveBox& entry : SaveBoxes) {
        if (entry.Field != nullptr) {
            options_.*entry.Field = Box(entry.Number).Checked();
            if (entry.Second != nullptr) {
                options_.*entry.Second = Box(entry.Number).Checked();
            }
        }
    }
}

void TWinSaveBitmap::SaveSettings() {
    // Writes only while the main window's save box is checked and no earlier settings write has
    // failed.
    const auto* save = parts_.Window.Find<TCheckBox>(L"CheckBoxSave");
    if (settingsPath_.empty() || save == nullptr || !save->Checked() || parts_.State.SettingsWriteFailed) {
        return;
    }
    try {
        TIniFile ini(settingsPath_);
        for (const TSaveBox& entry : SaveBoxes) {
            ini.WriteString(SavepicSection, entry.Key, Box(entry.Number).Checked() ? L"1" : L"0");
        }
        ini.WriteString(SavepicSection, L"Size", Visible() ? edit_->Text() : sizeText_);
        ini.WriteString(SavepicSection, L"Color", std::to_wstring(options_.BackColor));
        ini.WriteString(SavepicSection, L"Confirmation", autoSave_->Checked() ? L"1" : L"0");
    } catch (...) {
        // Swallows the failure, as this runs while the window is being destroyed, and sets the
        // shared flag so that later calls here skip the write.
        parts_.State.SettingsWriteFailed = true;
    }
}

// Copies one box into its options and redraws. Box 1 sets two fields at once, ShowLamp and
// ShowColorTemp.
void TWinSaveBitmap::ApplyBox(int number) {
    const TSaveBox& entry = BoxSpec(number);
    if (entry.Field == nullptr) {
        return;
    }
    const bool on = Box(number).Checked();
    options_.*entry.Field = on;
    if (entry.Second != nullptr) {
        options_.*entry.Second = on;
    }
    RedrawCurrent();
}

void TWinSaveBitmap::FormShow() {
    // Stays false while the window is open; FormClose sets it back.
    ExtendedParams.Ready = false;
    for (const TSaveBox& entry : SaveBoxes) {
        if (entry.Field != nullptr) {
            options_.*entry.Field = Box(entry.Number).Checked();
            if (entry.Second != nullptr) {
                options_.*entry.Second = Box(entry.Number).Checked();
            }
        }
    }
    const auto* fwhm = parts_.Window.Find<TCheckBox>(L"CheckBoxFWHM");
    options_.ShowFWHM = fwhm != nullptr && fwhm->Checked();
    options_.ShowAbsVovuradIcon = true;
    options_.FluxState = 0;
    edit_->SetText(sizeText_);
    if (parts_.Diagram != nullptr) {
        parts_.Diagram->SetQuickDrawOptionsShort(options_, false);
    }
    // Comes after the diagram view's call, so it holds for the preview and for saves whatever that
    // call does to the options.
    options_.HalftoneDownscale = false;
    RedrawCurrent();
}

void TWinSaveBitmap::FormClose() {
    if (auto* save = parts_.Window.Find<TSpeedButton>(L"SpeedButtonSave")) {
        save->SetDown(false);
    }
    // Once the window is hidden, SaveRequest and SaveSettings read sizeText_ instead of the edit,
    // and the next FormShow restores the edit from it.
    sizeText_ = edit_->Text();
    // Set before ProcessOpenRequest, so that the request is handled with the flag already
    // restored.
    ExtendedParams.Ready = true;
    parts_.Window.ProcessOpenRequest();
}

void TWinSaveBitmap::RedrawCurrent() {
    DrawSavePreview(CurrentIes);
}

// Renders into a new bitmap of the paint box's size and asks for a repaint. Does nothing while the
// window is hidden; FormShow draws the first preview.
void TWinSaveBitmap::DrawSavePreview(const tIES& ies) {
    if (!Visible()) {
        return;
    }
    // Frees the old bitmap first. If making the new one throws, preview_ is empty and
    // PaintBoxPaint draws nothing.
    preview_.reset();
    const auto canvas = paintBox_->Canvas();
    preview_ = std::make_unique<TCompatibleBitmap>(canvas.Get(), paintBox_->ClientWidth(), paintBox_->ClientHeight());
    RenderPicture(preview_->GetDC(), preview_->Width(), preview_->Height(), ies, PreviewFlags,
                  PictureOptionsFor(options_, ies), false);
    paintBox_->Invalidate();
}

void TWinSaveBitmap::PaintBoxPaint(HDC dc) {
    if (preview_) {
        BitBlt(dc, 0, 0, paintBox_->ClientWidth(), paintBox_->ClientHeight(), preview_->GetDC(), 0, 0, SRCCOPY);
    }
}

void TWinSaveBitmap::Edit1Change() {
    if (editing_) {
        return;
    }
    // Setting the cleaned text below can raise the change event again; the flag makes that nested
    // call return at once.
    const TFlagScope guard(editing_, true);
    const std::wstring text = edit_->Text();
    DWORD start = 0;
    SendMessageW(edit_->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    int caret = static_cast<int>(start);
    const std::wstring digits = DigitsOnly(text, caret);
    if (digits != text) {
        edit_->SetText(digits);
        SendMessageW(edit_->Handle(), EM_SETSEL, caret, caret);
    }
    // 0 stands for no usable size: an empty edit, "0" or eleven digits all disable Save and give
    // the hint "Resolution 0x0".
    const int size = ParsePictureSize(digits).value_or(0);
    buttonSave_->SetEnabled(size != 0);
    const std::wstring hint = L"Resolution " + std::to_wstring(size) + L"x" + std::to_wstring(size);
    edit_->Hint = hint;
    upDown_->Hint = hint;
}

TSaveDialogParams TWinSaveBitmap::SaveRequest() const {
    TSaveDialogParams request;
    request.Owner = Handle();
    // The edit holds the size only while the window shows; before its first showing the saved size counts.
    request.Size = ParsePictureSize(Visible() ? edit_->Text() : sizeText_).value_or(0);
    request.AskOverwrite = !autoSave_->Checked();
    request.Option = false;
    request.Title = WindowCaption;
    // The options as they stand now: the export may draw on its own thread while the window changes.
    request.SaveProc = [options = options_](int filterIndex, const std::wstring& fileName, int size, const tIES& ies,
                                            bool, TResultPair& result) {
        SaveDiagramPicture(filterIndex, fileName, size, ies, options, result);
    };
    request.DrawProc = [options = options_](int filterIndex, int size, const tIES& ies, bool) {
        return DrawDiagramPicture(filterIndex, size, ies, options);
    };
    request.FilterProc = [](int index, bool, TFilterStruct& filters) { DiagramFilters(index, filters); };
    request.UserPref = &PictureDialogPref();
    return request;
}

void TWinSaveBitmap::ButtonSaveClick() {
    // Cleared first, so that an error left from the previous save cannot keep the window open
    // after a good one.
    lastResult_ = {};
    if (!ParsePictureSize(edit_->Text())) {
        ShowError(L"The picture size must be a whole number of pixels above 0. Nothing was saved.");
        return;
    }
    exporter_.ExportSelected(SaveRequest(), lastResult_);
    // A cancelled dialog, a declined overwrite and a failed drawing or write all keep the window open.
    if (Box(CloseOnSaving).Checked() && lastResult_.ErrorCode == 0 && lastResult_.SystemCode == 0) {
        Close();
    }
}

// Cancel undoes nothing: box and colour choices stay in options_, and closing stores the size
// text.
void TWinSaveBitmap::ButtonCloseClick() {
    if (parts_.Diagram != nullptr) {
        parts_.Diagram->RepaintPaintBox();
    }
    Close();
}

void TWinSaveBitmap::SpeedButtonColorClick() {
    colorButton_->SetDown(true);
    // The dialog may be shared with the main window and hold another colour, so it is loaded
    // before each use. Cancelling it leaves options_ unchanged.
    ColorDialog().Color = options_.BackColor;
    const bool chosen = ColorDialog().Execute(Handle());
    colorButton_->SetDown(false);
    if (chosen) {
        options_.BackColor = ColorDialog().Color;
        RedrawCurrent();
    }
}

// Moving over the button with the right mouse button held resets the background to its default.
// The state must equal Right exactly, so other combinations are ignored.
void TWinSaveBitmap::SpeedButtonColorMouseMove(TShiftState shift) {
    if (shift != TShiftState::Right) {
        return;
    }
    options_.BackColor = DefaultSavepicColor;
    ColorDialog().Color = DefaultSavepicColor;
    RedrawCurrent();
}
