/*
 * Builds the icons that mark changed files and adds them to the shell's system image lists, so
 * that a row can use one index in each size. The small and large icons come from the shell with
 * the link overlay, the extra-large one is drawn from its system list, and PutShellIcons hands
 * them to PutAtOneIndex, which keeps the lists in step. A failure at any stage ends as -1.
 */
#include "ui/main/changed_icons.h"

#include <shellapi.h>
#include <shlobj.h>

#include "shell/item_id_lists.h"
#include "toolkit/gdi_handles.h"
#include "ui/file_list_model.h"

#include <algorithm>
#include <utility>

namespace {

// The shell's icons of one item with the shortcut overlay, small and large, by path or by item identifier list.
struct TShellIcons {
    // Plain is the item's index in the system lists without the overlay; at -1 no extra-large icon
    // can be made.
    TIconHandle Small;
    TIconHandle Large;
    int Plain = -1;
};

// `item` is a path or an item identifier list, and `flags` must hold SHGFI_PIDL for the latter.
// SHGFI_ICON gives the caller an icon to destroy, which the returned handle takes over.
TIconHandle ShellIcon(const void* item, DWORD attributes, UINT flags) {
    SHFILEINFOW info{};
    if (SHGetFileInfoW(static_cast<const wchar_t*>(item), attributes, &info, sizeof info,
                       flags | SHGFI_ICON | SHGFI_LINKOVERLAY | SHGFI_SYSICONINDEX) == 0) {
        return {};
    }
    return TIconHandle(info.hIcon);
}

// The extra-large icon with the shortcut overlay. Where the shell names no overlay (as Wine, whose shortcut icons
// carry none), the plain icon stands for it.
TIconHandle ExtraLargeIcon(HIMAGELIST list, int plain) {
    if (list == nullptr || plain < 0) {
        return {};
    }
    const int overlay = SHGetIconOverlayIndexW(nullptr, IDO_SHGIOI_LINK);
    const UINT style = overlay > 0 ? INDEXTOOVERLAYMASK(overlay) : 0;
    return TIconHandle(ImageList_GetIcon(list, plain, ILD_TRANSPARENT | style));
}

int PutShellIcons(const TShellIcons& icons, int existing) {
    if (!icons.Small || !icons.Large) {
        return -1;
    }
    const HIMAGELIST extraLarge = GetSystemImageList(SHIL_EXTRALARGE);
    const TIconHandle large = ExtraLargeIcon(extraLarge, icons.Plain);
    // Past this test the extra-large list exists, so `put` below holds at least one entry.
    if (!large) {
        return -1;
    }
    // The shell adds each icon it meets to all of its lists and takes one list's index for all; so all of them, the
    // ones that this program does not draw from too, take ours, and stay in step.
    const std::pair<int, HICON> sizes[] = {{SHIL_SMALL, icons.Small.Get()},
                                           {SHIL_LARGE, icons.Large.Get()},
                                           {SHIL_EXTRALARGE, large.Get()},
                                           {SHIL_SYSSMALL, icons.Small.Get()},
                                           {SHIL_JUMBO, large.Get()}};
    std::vector<TListIcon> put;
    for (const auto& [size, icon] : sizes) {
        const HIMAGELIST list = GetSystemImageList(size);
        // Two sizes may share one list. Adding to it twice would put the second icon one past the
        // common index, and PutAtOneIndex would return -1.
        const bool listed =
            std::any_of(put.begin(), put.end(), [list](const TListIcon& entry) { return entry.List == list; });
        if (list != nullptr && !listed) {
            put.push_back({list, icon});
        }
    }
    return PutAtOneIndex(put, existing);
}

} // namespace

int PutAtOneIndex(const std::vector<TListIcon>& icons, int existing) {
    int length = 0;
    // Index 0 and below never count as an existing place, so the icons are appended then.
    bool allHold = existing >= 1;
    for (const TListIcon& entry : icons) {
        if (entry.List == nullptr || entry.Icon == nullptr) {
            return -1;
        }
        const int count = ImageList_GetImageCount(entry.List);
        length = std::max(length, count);
        allHold = allHold && existing < count;
    }
    if (allHold) {
        for (const TListIcon& entry : icons) {
            if (ImageList_ReplaceIcon(entry.List, existing, entry.Icon) != existing) {
                return -1;
            }
        }
        return existing;
    }
    for (const TListIcon& entry : icons) {
        // With lists of 50 and 48 icons, `length` is 50: the second list gets two filler copies,
        // and then both take their icon at index 50.
        while (ImageList_GetImageCount(entry.List) < length) {
            if (ImageList_ReplaceIcon(entry.List, -1, entry.Icon) < 0) {
                return -1;
            }
        }
        if (ImageList_ReplaceIcon(entry.List, -1, entry.Icon) != length) {
            return -1;
        }
    }
    return length;
}

int AddChangedTypeIcon(const wchar_t* mask, int& plain, int existing) {
    SHFILEINFOW found{};
    // With SHGFI_USEFILEATTRIBUTES the shell goes by the name and the attributes alone, so a mask
    // such as "*.ies" needs no file behind it.
    if (SHGetFileInfoW(mask, FILE_ATTRIBUTE_NORMAL, &found, sizeof found,
                       SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES) == 0) {
        plain = 0;
        return -1;
    }
    plain = found.iIcon;
    TShellIcons icons;
    icons.Plain = found.iIcon;
    icons.Small = ShellIcon(mask, FILE_ATTRIBUTE_NORMAL, SHGFI_USEFILEATTRIBUTES | SHGFI_TYPENAME | SHGFI_SMALLICON);
    icons.Large = ShellIcon(mask, FILE_ATTRIBUTE_NORMAL, SHGFI_USEFILEATTRIBUTES | SHGFI_TYPENAME);
    return PutShellIcons(icons, existing);
}

void AddChangedFileIcon(TFileIcons& icons, const std::wstring& path) {
    const TItemIdList item = PidlFromPath(path);
    if (!item) {
        return;
    }
    TShellIcons found;
    SHFILEINFOW plain{};
    if (SHGetFileInfoW(reinterpret_cast<const wchar_t*>(item.Get()), 0, &plain, sizeof plain,
                       SHGFI_PIDL | SHGFI_SYSICONINDEX) != 0) {
        found.Plain = plain.iIcon;
    }
    found.Small = ShellIcon(item.Get(), 0, SHGFI_PIDL | SHGFI_SMALLICON);
    found.Large = ShellIcon(item.Get(), 0, SHGFI_PIDL);
    // The -1 makes each successful call append a new icon instead of replacing one; on failure the
    // earlier changed icon stays.
    if (const int index = PutShellIcons(found, -1); index >= 0) {
        icons.IesChangedIcon = index;
    }
}
