#pragma once

#include <functional>
#include <string>

struct TMainParts;

// What the custom save dialogs remember between runs. The main window only keeps it: read at start-up and written
// back unchanged at the close.
struct TDialogSettings {
    int BackgroundIndex = 2;
    int DlgWidth = 0;
    int DlgHeight = 0;
    int DlgLeft = 0;
    int DlgTop = 0;
    int PreviewWidth = 0;
    bool LiveSplitter = true;
    // The render window's and the save-picture window's last folder and file type.
    std::wstring RenderFolder;
    int RenderFilterIndex = 0;
    std::wstring PictureFolder;
    int PictureFilterIndex = 0;
};

// The main window's part of "ies.ini" beside the executable: the window's geometry and view, the dialog state, the
// favourite folders, and every option box's controls by their names.
class TSettings {
public:
    explicit TSettings(TMainParts& parts, std::wstring path = SettingsPath());

    static std::wstring SettingsPath();
    const std::wstring& Path() const { return path_; }
    void SetPath(std::wstring path) { path_ = std::move(path); }

    // A bad or missing value takes its own default and the rest still loads; a bad value is reported once.
    void Load();
    // Never raises: a refused write sets the state's write-failed flag.
    void Save();

    // The window's size as it would be at the design DPI, by the "dpi" setting; `border` is the part that does not
    // scale.
    int ToDesignDpi(int value, int border) const;
    // The caption chain of the tree's selected folder in hex, as the settings keep it; empty without a selection.
    std::wstring SelectedNodeNamePath() const;

    TDialogSettings Dialog;
    // Runs once after a load that met bad values; shows the configuration error box unless replaced.
    std::function<void()> OnReadError;

private:
    void ApplyWindowState(bool maximize);

    TMainParts& parts_;
    std::wstring path_;
    bool maximizeAtShow_ = false;
    bool showHooked_ = false;
};
