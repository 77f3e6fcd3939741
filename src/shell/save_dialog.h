#pragma once

#include <windows.h>

#include "shell/file_dialog.h"

#include <string>
#include <vector>

// The file types that the picture windows offer, and the front ends that turn a request into a dialog call.

// One file type. `Desc` ends in the extension, as " (.png)".
struct TFilterExt {
    std::wstring Desc;
    std::wstring Mask;
    std::wstring Ext;
};

using TarrFilterExt = std::vector<TFilterExt>;

struct TFilterStruct {
    TarrFilterExt Exts;
    // 1-based.
    int FilterIndex = 1;
    // "." and the selected type's extension.
    std::wstring DefExt;
};

TFilterExt MakeFilterExt(const std::wstring& description, const std::wstring& extension);
// "." and the extension of the 1-based filter; empty outside the list.
std::wstring FilterDefaultExt(const TFilterStruct& filter, int index);
// The selected filter's extension without its dot; empty when none is selected.
std::wstring FilterExtOf(const TFilterStruct& filter);
// Description and mask of each type, all joined by "|".
std::wstring BuildFilterString(const TFilterStruct& filter);
TDefaultDialogExts DefaultExtsOf(const TarrFilterExt& exts);
TbsArray MakeBackgroundArray(std::initializer_list<std::uint32_t> values);

// One dialog call.
struct TOpenDialogParams {
    HWND Owner = nullptr;
    // Empty leaves the choice to the system.
    std::wstring InitialDir;
    std::wstring Title;
    TFilterStruct Filter;
    bool OverwritePrompt = false;
    // With the preview pane.
    bool Preview = false;
    // Read and written by the dialog.
    tagUserDialogParams UserParams;
};

// A remembered save folder and type, one for each picture window.
struct TDialogUserPref {
    std::wstring Folder;
    int FilterIndex = 2;
};

// The render window's saves, and the save-picture window's.
TDialogUserPref& RenderDialogPref();
TDialogUserPref& PictureDialogPref();

// The name loses its extension first, so that the dialog gives it the chosen type's. Returns the chosen 1-based
// filter index, or -1 when the user cancelled.
int RunOpenSaveDialog(std::wstring& fileName, TOpenDialogParams& request, bool open);
// The save form; -1 also for no request.
int ExecuteSaveDialog(std::wstring& fileName, TOpenDialogParams* request);
