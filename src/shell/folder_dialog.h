#pragma once

#include <windows.h>

#include <shlobj.h>

#include "shell/item_id_lists.h"

#include <functional>
#include <string>

// The shell's browse-for-folder dialog, with a starting folder, a shield on one button, and OK only for the folders
// that the caller accepts.

struct TBrowseForFolderStruct {
    HWND Owner = nullptr;
    // Shown above the tree.
    std::wstring Title;
    bool NoNewFolder = false;
    bool NewStyle = false;
    // Selected when the dialog opens; borrowed.
    const ITEMIDLIST* InitialPidl = nullptr;
    // True when the folder may be chosen; unset accepts every folder.
    std::function<bool(const std::wstring& path)> OnValidate;
    // Sees every callback message first; false skips the dialog's own handling of it.
    std::function<bool(HWND dialog, UINT message, LPARAM lParam, void* userData)> OnMessage;
    void* UserData = nullptr;
    // Control id of the button that gets the elevation shield; 0 for none.
    int ShieldButton = 0;
};

// The chosen folder, or empty when the user cancelled.
TItemIdList ShowBrowseForFolder(const TBrowseForFolderStruct& request);
// The chosen folder's path; false and empty when the user cancelled.
bool BrowseForFolderEx(const TBrowseForFolderStruct& request, std::wstring& path);
// A request of these values, starting in `initialPath` when it parses.
bool BrowseForFolder(HWND owner, const std::wstring& title, const std::wstring& initialPath,
                     std::function<bool(const std::wstring& path)> validate, int shieldButton, bool noNewFolder,
                     bool newStyle, std::wstring& path);
void SetShieldButton(HWND dialog, int controlId);
