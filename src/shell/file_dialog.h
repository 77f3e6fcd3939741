#pragma once

#include <windows.h>

#include <commdlg.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The system's Explorer-style open and save dialog, with a picture preview pane right of its file list and a
// splitter between the two. What the pane shows comes from callbacks; this is the engine that lays the pane out,
// keeps the layout while the system moves its own controls, and remembers the dialog's state from call to call.

// Preview backgrounds to cycle through: 1 is the button face, 2 a checkerboard, any other value that RGB colour.
using TbsArray = std::vector<std::uint32_t>;
inline constexpr std::uint32_t BackgroundButtonFace = 1;
inline constexpr std::uint32_t BackgroundChecker = 2;

// The default extension of each filter, without its dot.
using TDefaultDialogExts = std::vector<std::string>;

namespace DialogFlags {
inline constexpr std::uint32_t RestorePosition = 1;
inline constexpr std::uint32_t RestoreSize = 2;
// Without it the pane starts 200 pixels wide on every call.
inline constexpr std::uint32_t KeepPreviewWidth = 4;
// Clicks on the pane step through the backgrounds: the left button forward, the right one back.
inline constexpr std::uint32_t CycleBackground = 8;
inline constexpr std::uint32_t NoPlacesBar = 16;
} // namespace DialogFlags

inline constexpr int DefaultPreviewWidth = 200;
inline constexpr int MinPreviewWidth = 100;
inline constexpr int MinListWidth = 200;
inline constexpr int SplitterWidth = 5;

// What the dialog remembers between calls; read when it opens and written when it closes.
struct tagUserDialogParams {
    // 1-based.
    int FilterIndex = 1;
    int PreviewWidth = DefaultPreviewWidth;
    // The dialog's window rectangle on the screen.
    int DlgLeft = 0;
    int DlgTop = 0;
    int DlgWidth = 0;
    int DlgHeight = 0;
    TbsArray Backgrounds;
    int BackgroundIndex = 0;
    std::uint32_t Flags = 0;
    // False keeps the dialog open on the chosen file.
    std::function<bool(OPENFILENAMEW* dialog)> OnFileOk;
    // With the new 1-based filter index.
    std::function<void(int filterIndex)> OnTypeChange;
    // Resize list and pane while the splitter moves; otherwise an outline follows the mouse.
    bool LiveSplitter = false;
};

// What a dialog with the preview pane calls, and what it works on.
struct TCustomDialogData {
    std::function<void(int width, int height)> OnSize;
    // False when there is nothing to paint: the pane is then filled with ColorFace.
    std::function<bool(const PAINTSTRUCT& paint)> OnPaint;
    std::function<void(const std::wstring& path)> OnFolder;
    // A file was selected; true when it loaded for the preview.
    std::function<bool(const std::wstring& path)> OnLoad;
    std::function<void(std::uint32_t background)> OnBackground;
    std::function<void(HWND pane)> OnInit;
    std::function<void()> OnDone;
    COLORREF ColorText = 0;
    COLORREF ColorFace = 0;
    COLORREF ColorShadow = 0;
    COLORREF ColorWindow = 0;
    TDefaultDialogExts DefaultExts;
    tagUserDialogParams* Params = nullptr;
};

// The dialog template of the pane, and the ids inside it and inside the system's dialog.
inline constexpr wchar_t PreviewTemplateName[] = L"FILEPREVIEW";
inline constexpr int PreviewPaneId = 101;
inline constexpr int FileListId = 1121;
inline constexpr int FolderComboId = 1137;
inline constexpr int SideControlId = 1088;
// Wine gives the dialog's tool bar an id of its own.
inline constexpr int WineToolbarId = 1184;

// The filter text as the dialog wants it: every "|" a NUL, and two more NULs at the end. Empty stays empty.
std::wstring ToDialogFilter(const std::wstring& filter);
// The index at or beyond the list's length (or negative) starts over at 0.
int ValidBackgroundIndex(int index, std::size_t count);
// One step through `count` backgrounds, wrapping at both ends.
int StepBackgroundIndex(int index, std::size_t count, bool forward);

// Where a dialog of this outer rectangle stands so that it lies wholly inside the work area: moved as little as
// possible, and with its top left corner inside when it is larger than the area.
RECT KeepOnWorkArea(const RECT& window, const RECT& work);
// A rectangle of the window's size centred over another one.
RECT CentreOver(const RECT& window, const RECT& over);

// Runs GetSaveFileNameW (or GetOpenFileNameW with `open`). `fileName` comes in as the suggested name and goes out as
// the dialog's text, the chosen path after success. With `data` the preview pane is added. Returns the chosen
// 1-based filter index, or -1 when the user cancelled or the dialog failed.
int RunFileDialog(std::wstring& fileName, HWND owner, const std::wstring& title, bool noPlacesBar,
                  TCustomDialogData* data, bool overwritePrompt, bool open, int filterIndex, const std::wstring& filter,
                  const std::wstring& defaultExt, const std::wstring& initialDir);
