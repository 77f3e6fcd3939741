#pragma once

#include <windows.h>

#include <shlobj.h>

#include "core/win/handle.h"
#include "shell/com_ptr.h"
#include "toolkit/gdi_handles.h"

#include <cstddef>
#include <string>

// Item identifier lists: runs of SHITEMID entries, each starting with its 16-bit byte count (which counts itself),
// ended by an entry whose count is 0. Absolute lists start at the desktop; relative ones at a given folder.

inline void FreeItemIdList(ITEMIDLIST* list) {
    CoTaskMemFree(list);
}

// A list from the shell allocator, which is the COM task allocator.
using TItemIdList = THandle<ITEMIDLIST*, FreeItemIdList>;

// Bytes of the whole list with its terminator; 0 for none.
std::size_t ItemIdListSize(const ITEMIDLIST* list);
// The entry after `item`, which may be the terminator.
const SHITEMID* NextItemId(const SHITEMID* item);
// Number of entries before the terminator.
int ItemIdCount(const ITEMIDLIST* list);

// A zeroed block; empty when the allocator fails.
TItemIdList AllocItemIdList(std::size_t size);
// Empty for none, or when the allocator fails.
TItemIdList CopyItemIdList(const ITEMIDLIST* list);
// The entries of `first` (which may be none) followed by those of `second`.
TItemIdList ConcatItemIdLists(const ITEMIDLIST* first, const ITEMIDLIST* second);

// A failed result (negative) raises "OLE error:" with the code in signed decimal.
void CheckOleResult(HRESULT result);

// The program's one desktop folder, through which absolute lists are named and compared. Taken from the shell on
// first use unless it was set before; released by ReleaseDesktopFolder, which must come before COM ends.
IShellFolder& DesktopFolder();
void SetDesktopFolder(TComPtr<IShellFolder> folder);
void ReleaseDesktopFolder();

// The window that the shell may use as owner of what it shows while enumerating.
HWND ShellOwnerWindow();
void SetShellOwnerWindow(HWND window);

// The absolute list of a path; empty when it does not parse.
TItemIdList PidlFromPath(const std::wstring& path);
// True when any bit of `mask` is set for the item.
bool HasShellAttributes(IShellFolder& folder, const ITEMIDLIST* item, SFGAOF mask);

// Text of a display name answer, for the item it was asked of. A string that the shell allocated is freed here.
std::wstring StrRetToWide(STRRET& answer, const ITEMIDLIST* item);
std::string StrRetToAnsi(STRRET& answer, const ITEMIDLIST* item);

// The folder's display name of an item; empty when the shell has none.
std::wstring GetDisplayNameW(IShellFolder& folder, const ITEMIDLIST* item, SHGDNF flags);
// In the system code page: the normal name, or the parsing name for the address bar.
std::string GetDisplayNameA(IShellFolder& folder, const ITEMIDLIST* item, bool forParsing);

// A file-system path, or "::{class id}" for a virtual folder.
std::wstring PidlToParsingName(const ITEMIDLIST* absolute);
// What an address bar shows and accepts.
std::wstring PidlToEditingName(const ITEMIDLIST* absolute);
// The caption of an item in its folder.
std::wstring PidlToInFolderName(IShellFolder& folder, const ITEMIDLIST* item);
// The desktop's order of two absolute lists: negative, 0 or positive.
int CompareItems(const ITEMIDLIST* first, const ITEMIDLIST* second);
// Whether the desktop takes two absolute lists for the same item.
bool SameItem(const ITEMIDLIST* first, const ITEMIDLIST* second);

// The shell's image list of a size (SHIL_SMALL, SHIL_LARGE, SHIL_EXTRALARGE); shared, not owned. Null on failure.
HIMAGELIST GetSystemImageList(int size);
HIMAGELIST GetExtraLargeImageList();

// The shell's shield for commands that need elevation, with SHGSI_* size flags; empty where the system has none.
TIconHandle GetShieldIcon(UINT flags);

// Windows 8 is 6.2; what came before it draws its controls differently.
constexpr bool IsVersionBelowWin8(DWORD major, DWORD minor) {
    return major < 6 || (major == 6 && minor < 2);
}
// The running system's answer; with `showInformation` the version is shown in a message box.
bool IsOlderThanWin8(bool showInformation);
