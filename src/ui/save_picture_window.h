#pragma once

#include <windows.h>

#include "core/photometry.h"
#include "core/results.h"
#include "pictures/bitmap_holders.h"
#include "pictures/diagram_options.h"
#include "shell/save_dialog.h"
#include "toolkit/dialogs.h"
#include "toolkit/form.h"
#include "ui/main/picture_export.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct TMainParts;
class TPanel;
class TPaintBox;
class TCheckBox;
class TEdit;
class TUpDown;
class TLabel;
class TButton;
class TSpeedButton;
class TIniFile;

// The settings section of the window, and the background it starts with.
inline constexpr wchar_t SavepicSection[] = L"Savepic";
inline constexpr COLORREF DefaultSavepicColor = 14867667;

// A picture size as typed: a whole positive number of pixels, or none for an empty text, 0, or anything else.
std::optional<int> ParsePictureSize(std::wstring_view text);
// The text without its non-digits, and where the caret goes so that it stays after the same digits.
std::wstring DigitsOnly(std::wstring_view text, int& caret);
// The options of one picture of a record: a plane that the record lacks is its own 0-degree plane.
TQuickDrawOptions PictureOptionsFor(const TQuickDrawOptions& options, const tIES& ies);
// The diagram picture savers by 1-based file type: 1 BMP, 2 PNG, 3 EMF; any other type writes nothing.
void SaveDiagramPicture(int filterIndex, const std::wstring& fileName, int size, const tIES& ies,
                        const TQuickDrawOptions& options, TResultPair& result);
// The bitmap and PNG pictures of SaveDiagramPicture drawn ahead of their files; nothing for any other type.
TPictureWrite DrawDiagramPicture(int filterIndex, int size, const tIES& ies, const TQuickDrawOptions& options);
// Bitmap, PNG and Enhanced Metafile, the 1-based index selected.
void DiagramFilters(int index, TFilterStruct& filters);

// The window in which the user saves diagram pictures of the selected files, with its own legend switches and
// background, a live preview of the current file, and its settings in the "Savepic" section.
class TWinSaveBitmap : public TForm {
public:
    // `settingsPath` is the settings file; empty keeps the window's defaults and writes nothing.
    TWinSaveBitmap(TMainParts& parts, TPictureExport& exporter, std::wstring settingsPath, TForm* owner = nullptr);
    ~TWinSaveBitmap() override;

    // The preview of a record with the window's options, when the window shows.
    void DrawSavePreview(const tIES& ies);
    // The request that Save hands to the export, with a copy of the options as they stand now.
    TSaveDialogParams SaveRequest() const;

    const TQuickDrawOptions& Options() const { return options_; }
    // The preview as last drawn, or null.
    const TCompatibleBitmap* Preview() const { return preview_.get(); }
    // The last result of Save.
    const TResultPair& LastResult() const { return lastResult_; }

    TCheckBox& Box(int number) const;
    TCheckBox& CheckBoxAutoSave() const { return *autoSave_; }
    TEdit& Edit1() const { return *edit_; }
    TUpDown& UpDown1() const { return *upDown_; }
    TButton& ButtonSave() const { return *buttonSave_; }
    TButton& ButtonClose() const { return *buttonClose_; }
    TSpeedButton& SpeedButtonColor() const { return *colorButton_; }
    TPaintBox& PaintBox() const { return *paintBox_; }
    // The main window's colour dialog, shared with the render window; the window's own when made without one.
    TColorDialog& ColorDialog() const;

    // Tells the user what went wrong with a save; a message box unless replaced.
    std::function<void(const std::wstring& text)> ShowError;

private:
    void BuildControls();
    void LoadSettings();
    void SaveSettings();
    void ApplyBox(int number);
    void FormShow();
    void FormClose();
    void Edit1Change();
    void ButtonSaveClick();
    void ButtonCloseClick();
    void SpeedButtonColorClick();
    void SpeedButtonColorMouseMove(TShiftState shift);
    void PaintBoxPaint(HDC dc);
    void RedrawCurrent();

    TMainParts& parts_;
    TPictureExport& exporter_;
    std::wstring settingsPath_;
    TQuickDrawOptions options_;
    std::unique_ptr<TCompatibleBitmap> preview_;
    // Carries the size box's text between showings and into the settings.
    std::wstring sizeText_ = L"300";
    bool editing_ = false;
    TResultPair lastResult_;
    mutable TColorDialog ownColorDialog_;

    TPanel* panel_ = nullptr;
    TPaintBox* paintBox_ = nullptr;
    std::array<TCheckBox*, 14> boxes_{};
    TCheckBox* autoSave_ = nullptr;
    TEdit* edit_ = nullptr;
    TUpDown* upDown_ = nullptr;
    TLabel* label_ = nullptr;
    TButton* buttonSave_ = nullptr;
    TButton* buttonClose_ = nullptr;
    TSpeedButton* colorButton_ = nullptr;
    TSpeedButton* previewButton_ = nullptr;
};
