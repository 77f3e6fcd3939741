#pragma once

#include <windows.h>

#include "core/photometry.h"
#include "core/results.h"
#include "pictures/light_render.h"
#include "shell/save_dialog.h"
#include "toolkit/dialogs.h"
#include "toolkit/form.h"
#include "ui/main/picture_export.h"
#include "ui/render_params.h"

#include <array>
#include <functional>
#include <string>

class TButton;
class TEdit;
class TImage;
class TPanel;
class TSpeedButton;
class TTrackBar;

// The on-screen render and the scale base of the light spot's offset.
inline constexpr RECT RenderRect{0, 0, 300, 300};
// The program's hand cursors, open and closed, loaded by the main window.
inline constexpr TCursor RenderHandCursor = 7;
inline constexpr TCursor RenderHandDragCursor = 8;

// What the render window needs of the main window. Every function is asked at the moment it is needed, so that the
// window always sees the main window's current file and plane.
struct TRenderWindowLinks {
    // The record that the main window shows, and its path: empty when no file is shown.
    std::function<const tIES&()> CurrentRecord;
    std::function<std::wstring()> CurrentFilePath;
    // The main window's rotation plane, an index into the horizontal angles.
    std::function<int()> PlaneIndex;
    // "Save settings" is checked and the main window's own write did not fail.
    std::function<bool()> MayWriteSettings;
    // A refused write of the window's section.
    std::function<void()> SettingsWriteFailed;
    // The window was closed; the main window raises its Render button.
    std::function<void()> Closed;
    // "ies.ini"; none reads and writes nothing.
    std::wstring SettingsPath;
    // The main window's export of its selected files, which asks for the file or folder and writes each picture
    // through the request's save routine; none saves nothing.
    std::function<void(const TSaveDialogParams&, TResultPair&)> ExportSelected;
    // The main window's colour dialog, whose custom colours the window reads and writes with its settings; none
    // gives the window one of its own.
    TColorDialog* ColorDialog = nullptr;
};

// The file types of a saved render: BMP, and 8- and 16-bit PNG, these two " with transparency" when asked; the
// 1-based index selected.
void RenderFilters(int index, bool transparent, TFilterStruct& filters);

// Writes a render of `ies` at `size` x `size` by the file type: 1 BMP, 2 PNG of 8 bits, 3 PNG of 16 bits; any other
// type writes nothing. Only the PNG types are transparent.
void SaveRenderFile(int filterIndex, const std::wstring& fileName, int size, const tIES& ies, bool transparent,
                    const TRenderWindowSettings& settings, POINT spotOffset, int planeIndex, TResultPair& result);

// The spot offset of the 300-pixel view carried to a picture of another size, truncated towards zero.
POINT ScaleSpotOffset(POINT offset, int size);
// The main window's plane when the record has it, else the record's own plane of angle 0.
int RenderPlaneFor(const tIES& ies, int planeIndex);

// The strips of the view that a drag by (dx, dy) uncovers: first the one the horizontal move opens, then the rest of
// what the vertical move opens. Either may be empty.
struct TDragStrips {
    RECT Horizontal{};
    RECT Vertical{};
};
TDragStrips DragStrips(int dx, int dy);

// The slider position of a typed picture size, and the size text of a position.
int ResolutionPosition(int size, int maxPosition);
std::wstring ResolutionText(int position, int maxPosition);

// The light render of the main window's current file, with its sliders, toggles, colour and spot drag, and the
// saving of the render as a picture file. Its settings are the section "Render" of the settings file, read when the
// window is made and written when it goes.
class TRenderWindow : public TForm {
public:
    explicit TRenderWindow(TRenderWindowLinks links, TForm* owner = nullptr);
    ~TRenderWindow() override;

    // Renders the current file into the picture; nothing before the window is whole.
    void DoRender();
    // Renders when a file is shown, and gives the picture the hand cursor unless the file cannot be dragged.
    void ButtonUpdateClick();
    // The main window's file or plane changed: renders again when shown with its automatic update on.
    void CurrentFileChanged();
    bool AutoUpdate() const;

    // What the controls say, as the rendered thumbnails read it too.
    TRenderWindowSettings Settings() const;
    TLightColor LightColor() const { return lightColor_; }
    POINT SpotOffset() const { return spotOffset_; }

    // Saves the render of the selected files through the main window's export; a size that is not a positive
    // number saves nothing and says so.
    void SaveRender(bool transparent);
    // The request that a save hands to the export, with the window's settings as they stand now.
    TSaveDialogParams SaveRequest(int size, bool transparent) const;
    // Tells the user what went wrong; a message box unless replaced.
    std::function<void(const std::wstring&)> ShowMessage;

    TImage& ImageRender() const { return *image_; }
    TTrackBar& Brightness() const { return *bright_; }
    TTrackBar& Zoom() const { return *zoom_; }
    TTrackBar& Distance() const { return *distance_; }
    TTrackBar& Resolution() const { return *resolution_; }
    TEdit& EditRes() const { return *editRes_; }
    TSpeedButton& Button(const wchar_t* name) const;
    TColorDialog& ColorDialog() { return *colorDialog_; }

private:
    void BuildControls();
    void ReadSettings();
    void WriteSettings();
    void FormShow();
    void SliderChange(TTrackBar& slider);
    void ResetSlider(TTrackBar& slider, int value);
    void ResolutionChange();
    void EditResChange();
    void EditResExit();
    void ColorClick();
    void FillWindowRenderParams(HDC canvas, const RECT& rect, POINT offset, bool transparent,
                                TRenderParams& params) const;
    bool FileShown() const;
    bool CurrentFileIsNotTypeA() const;
    void ImageMouseDown(TMouseButton button, int x, int y);
    void ImageMouseMove(TShiftState shift, int x, int y);
    void ImageMouseUp(TMouseButton button);
    void Tell(const std::wstring& text);

    TRenderWindowLinks links_;
    TLightColor lightColor_ = DefaultLightColor;
    TColorDialog ownColorDialog_;
    TColorDialog* colorDialog_ = links_.ColorDialog != nullptr ? links_.ColorDialog : &ownColorDialog_;
    POINT spotOffset_{};
    bool dragging_ = false;
    TRenderParams dragParams_;
    POINT lastMouse_{};
    bool ready_ = false;
    bool settingsWritten_ = false;

    TPanel* panel_ = nullptr;
    TImage* image_ = nullptr;
    TTrackBar* bright_ = nullptr;
    TTrackBar* zoom_ = nullptr;
    TTrackBar* distance_ = nullptr;
    TTrackBar* resolution_ = nullptr;
    TEdit* editRes_ = nullptr;
    TButton* center_ = nullptr;
    TButton* close_ = nullptr;
};
