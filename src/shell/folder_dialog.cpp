#include "shell/folder_dialog.h"

#include "toolkit/application.h"

#include <commctrl.h>

#include <array>

namespace {

int CALLBACK BrowseCallbackProc(HWND dialog, UINT message, LPARAM lParam, LPARAM data) {
    try {
        const auto& request = *reinterpret_cast<const TBrowseForFolderStruct*>(data);
        if (request.OnMessage && !request.OnMessage(dialog, message, lParam, request.UserData)) {
            return 0;
        }
        switch (message) {
        case BFFM_INITIALIZED:
            if (request.ShieldButton != 0) {
                SetShieldButton(dialog, request.ShieldButton);
            }
            if (request.InitialPidl != nullptr) {
                SendMessageW(dialog, BFFM_SETSELECTIONW, FALSE, reinterpret_cast<LPARAM>(request.InitialPidl));
            }
            break;
        case BFFM_SELCHANGED:
            if (request.OnValidate) {
                // A virtual folder has no path, and is never accepted.
                std::array<wchar_t, MAX_PATH> path{};
                const bool accepted = SHGetPathFromIDListW(reinterpret_cast<const ITEMIDLIST*>(lParam), path.data()) &&
                                      request.OnValidate(path.data());
                SendMessageW(dialog, BFFM_ENABLEOK, 0, accepted ? 1 : 0);
            }
            break;
        case BFFM_IUNKNOWN:
            // OK waits for a selection that is accepted.
            SendMessageW(dialog, BFFM_ENABLEOK, 0, 0);
            break;
        default:
            break;
        }
    } catch (...) {
        Application().HandleException();
    }
    return 0;
}

} // namespace

void SetShieldButton(HWND dialog, int controlId) {
    if (const HWND button = GetDlgItem(dialog, controlId)) {
        SendMessageW(button, BCM_SETSHIELD, 0, TRUE);
    }
}

TItemIdList ShowBrowseForFolder(const TBrowseForFolderStruct& request) {
    std::array<wchar_t, MAX_PATH> displayName{};
    BROWSEINFOW info{};
    info.hwndOwner = request.Owner;
    info.pszDisplayName = displayName.data();
    info.lpszTitle = request.Title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    if (request.NewStyle) {
        info.ulFlags |= BIF_NEWDIALOGSTYLE;
    }
    if (request.NoNewFolder) {
        info.ulFlags |= BIF_NONEWFOLDERBUTTON;
    }
    info.lpfn = BrowseCallbackProc;
    info.lParam = reinterpret_cast<LPARAM>(&request);
    return TItemIdList(SHBrowseForFolderW(&info));
}

bool BrowseForFolderEx(const TBrowseForFolderStruct& request, std::wstring& path) {
    const TItemIdList chosen = ShowBrowseForFolder(request);
    path = chosen ? PidlToParsingName(chosen.Get()) : std::wstring();
    return static_cast<bool>(chosen);
}

bool BrowseForFolder(HWND owner, const std::wstring& title, const std::wstring& initialPath,
                     std::function<bool(const std::wstring& path)> validate, int shieldButton, bool noNewFolder,
                     bool newStyle, std::wstring& path) {
    const TItemIdList initial = PidlFromPath(initialPath);
    TBrowseForFolderStruct request;
    request.Owner = owner;
    request.Title = title;
    request.NoNewFolder = noNewFolder;
    request.NewStyle = newStyle;
    request.InitialPidl = initial.Get();
    request.OnValidate = std::move(validate);
    request.ShieldButton = shieldButton;
    return BrowseForFolderEx(request, path);
}
