#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

struct TFileIcons;

// One icon for one image list.
struct TListIcon {
    HIMAGELIST List = nullptr;
    HICON Icon = nullptr;
};

// Puts each icon into its list at one index and returns that index, so that a row's icon number means the same
// picture in the list view's small and large icons and in the thumbnails' extra-large ones; -1 when a list refuses.
// The system's lists need not be of one length: the shorter ones are first filled up with copies of their icon.
// Given an index that every list already holds, the icons take its place there.
int PutAtOneIndex(const std::vector<TListIcon>& icons, int existing = -1);

// The changed-file icon of a file type ("*.ies"): the type's icon with the shortcut overlay in the small, large and
// extra-large system lists at one index, or -1. `plain` gets the type's own icon (0 when the shell knows none).
int AddChangedTypeIcon(const wchar_t* mask, int& plain, int existing = -1);

// The changed-file icon made from one file's own icon, for when the type's could not be made; kept as the IES
// changed-file icon.
void AddChangedFileIcon(TFileIcons& icons, const std::wstring& path);
