// The floor of a folder's listing: a process that only asks the shell for the folder's files and their names, as the
// file list does, and prints how many it found.
#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cstdio>

// Returns 2 without an argument or without COM. A folder that cannot be opened prints 0 and still
// returns 0, so the exit code does not tell it from an empty one.
int wmain(int argc, wchar_t** argv) {
    if (argc < 2 || FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        return 2;
    }
    int found = 0;
    IShellFolder* desktop = nullptr;
    ITEMIDLIST* folderItem = nullptr;
    IShellFolder* folder = nullptr;
    IEnumIDList* items = nullptr;
    // Each step uses what the one before it obtained, so the first failure skips the loop and goes
    // straight to the releases below.
    if (SUCCEEDED(SHGetDesktopFolder(&desktop)) &&
        SUCCEEDED(SHParseDisplayName(argv[1], nullptr, &folderItem, 0, nullptr)) &&
        SUCCEEDED(desktop->BindToObject(folderItem, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder))) &&
        folder->EnumObjects(nullptr, SHCONTF_NONFOLDERS, &items) == S_OK && items != nullptr) {
        ITEMIDLIST* item = nullptr;
        // Compared with S_OK because the end of the list is S_FALSE, which SUCCEEDED would accept.
        while (items->Next(1, &item, nullptr) == S_OK) {
            STRRET name{};
            wchar_t text[MAX_PATH];
            if (SUCCEEDED(folder->GetDisplayNameOf(item, SHGDN_INFOLDER | SHGDN_FORPARSING, &name)) &&
                SUCCEEDED(StrRetToBufW(&name, item, text, MAX_PATH))) {
                const wchar_t* extension = PathFindExtensionW(text);
                found += lstrcmpiW(extension, L".ies") == 0 || lstrcmpiW(extension, L".ldt") == 0 ? 1 : 0;
            }
            // Freed only after StrRetToBufW, since a STRRET may point into the item itself.
            CoTaskMemFree(item);
        }
    }
    // The pointers start as null, so only what was obtained is released; CoTaskMemFree accepts
    // null.
    if (items != nullptr) {
        items->Release();
    }
    if (folder != nullptr) {
        folder->Release();
    }
    CoTaskMemFree(folderItem);
    if (desktop != nullptr) {
        desktop->Release();
    }
    CoUninitialize();
    std::printf("%d\n", found);
    return 0;
}
