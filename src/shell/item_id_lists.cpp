#include <windows.h>

#include "shell/item_id_lists.h"

#include "core/text_codes.h"

#include <commoncontrols.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

constexpr std::size_t TerminatorSize = sizeof(USHORT);

TComPtr<IShellFolder>& DesktopHolder() {
    static TComPtr<IShellFolder> desktop;
    return desktop;
}

HWND ownerWindow = nullptr;

// Text inside the first entry of the list, which may lack its terminating zero.
std::string TextInFirstEntry(const ITEMIDLIST* item, UINT offset) {
    if (item == nullptr || offset >= item->mkid.cb) {
        return {};
    }
    const char* start = reinterpret_cast<const char*>(item) + offset;
    const std::size_t room = item->mkid.cb - offset;
    return std::string(start, strnlen(start, room));
}

} // namespace

std::size_t ItemIdListSize(const ITEMIDLIST* list) {
    if (list == nullptr) {
        return 0;
    }
    std::size_t size = TerminatorSize;
    for (const SHITEMID* item = &list->mkid; item->cb != 0; item = NextItemId(item)) {
        size += item->cb;
    }
    return size;
}

const SHITEMID* NextItemId(const SHITEMID* item) {
    return reinterpret_cast<const SHITEMID*>(reinterpret_cast<const BYTE*>(item) + item->cb);
}

int ItemIdCount(const ITEMIDLIST* list) {
    int count = 0;
    for (const SHITEMID* item = list != nullptr ? &list->mkid : nullptr; item != nullptr && item->cb != 0;
         item = NextItemId(item)) {
        ++count;
    }
    return count;
}

TItemIdList AllocItemIdList(std::size_t size) {
    void* block = CoTaskMemAlloc(size);
    if (block != nullptr) {
        std::memset(block, 0, size);
    }
    return TItemIdList(static_cast<ITEMIDLIST*>(block));
}

TItemIdList CopyItemIdList(const ITEMIDLIST* list) {
    const std::size_t size = ItemIdListSize(list);
    if (size == 0) {
        return {};
    }
    TItemIdList copy = AllocItemIdList(size);
    if (copy) {
        std::memcpy(copy.Get(), list, size);
    }
    return copy;
}

TItemIdList ConcatItemIdLists(const ITEMIDLIST* first, const ITEMIDLIST* second) {
    const std::size_t firstSize = first != nullptr ? ItemIdListSize(first) - TerminatorSize : 0;
    const std::size_t secondSize = second != nullptr ? ItemIdListSize(second) : TerminatorSize;
    TItemIdList joined = AllocItemIdList(firstSize + secondSize);
    if (joined) {
        BYTE* bytes = reinterpret_cast<BYTE*>(joined.Get());
        if (firstSize != 0) {
            std::memcpy(bytes, first, firstSize);
        }
        if (second != nullptr) {
            std::memcpy(bytes + firstSize, second, secondSize);
        }
    }
    return joined;
}

void CheckOleResult(HRESULT result) {
    if (FAILED(result)) {
        throw std::runtime_error("OLE error:" + std::to_string(static_cast<long>(result)));
    }
}

IShellFolder& DesktopFolder() {
    TComPtr<IShellFolder>& desktop = DesktopHolder();
    if (!desktop) {
        CheckOleResult(SHGetDesktopFolder(desktop.Receive()));
    }
    return *desktop.Get();
}

void SetDesktopFolder(TComPtr<IShellFolder> folder) {
    DesktopHolder() = std::move(folder);
}

void ReleaseDesktopFolder() {
    DesktopHolder().Reset();
}

HWND ShellOwnerWindow() {
    return ownerWindow;
}

void SetShellOwnerWindow(HWND window) {
    ownerWindow = window;
}

TItemIdList PidlFromPath(const std::wstring& path) {
    TItemIdList list;
    if (FAILED(SHParseDisplayName(path.c_str(), nullptr, list.Receive(), 0, nullptr))) {
        list.Reset();
    }
    return list;
}

bool HasShellAttributes(IShellFolder& folder, const ITEMIDLIST* item, SFGAOF mask) {
    SFGAOF attributes = mask;
    LPCITEMIDLIST items[] = {item};
    return SUCCEEDED(folder.GetAttributesOf(1, items, &attributes)) && (attributes & mask) != 0;
}

std::wstring StrRetToWide(STRRET& answer, const ITEMIDLIST* item) {
    switch (answer.uType) {
    case STRRET_WSTR: {
        if (answer.pOleStr == nullptr) {
            return {};
        }
        std::wstring text(answer.pOleStr);
        CoTaskMemFree(std::exchange(answer.pOleStr, nullptr));
        return text;
    }
    case STRRET_OFFSET:
        return AnsiToWide(TextInFirstEntry(item, answer.uOffset));
    case STRRET_CSTR:
        return AnsiToWide(std::string(answer.cStr, strnlen(answer.cStr, sizeof answer.cStr)));
    default:
        return {};
    }
}

std::string StrRetToAnsi(STRRET& answer, const ITEMIDLIST* item) {
    switch (answer.uType) {
    case STRRET_WSTR:
        return WideToAnsi(StrRetToWide(answer, item));
    case STRRET_OFFSET:
        return TextInFirstEntry(item, answer.uOffset);
    case STRRET_CSTR:
        return std::string(answer.cStr, strnlen(answer.cStr, sizeof answer.cStr));
    default:
        return {};
    }
}

std::wstring GetDisplayNameW(IShellFolder& folder, const ITEMIDLIST* item, SHGDNF flags) {
    STRRET answer{};
    answer.uType = STRRET_CSTR;
    if (FAILED(folder.GetDisplayNameOf(item, flags, &answer))) {
        return {};
    }
    return StrRetToWide(answer, item);
}

std::string GetDisplayNameA(IShellFolder& folder, const ITEMIDLIST* item, bool forParsing) {
    STRRET answer{};
    answer.uType = STRRET_CSTR;
    const SHGDNF flags = forParsing ? SHGDN_FORPARSING | SHGDN_FORADDRESSBAR : SHGDN_NORMAL;
    if (FAILED(folder.GetDisplayNameOf(item, flags, &answer))) {
        return {};
    }
    return StrRetToAnsi(answer, item);
}

std::wstring PidlToParsingName(const ITEMIDLIST* absolute) {
    return GetDisplayNameW(DesktopFolder(), absolute, SHGDN_FORPARSING);
}

std::wstring PidlToEditingName(const ITEMIDLIST* absolute) {
    return GetDisplayNameW(DesktopFolder(), absolute, SHGDN_FORPARSING | SHGDN_FOREDITING | SHGDN_FORADDRESSBAR);
}

std::wstring PidlToInFolderName(IShellFolder& folder, const ITEMIDLIST* item) {
    return GetDisplayNameW(folder, item, SHGDN_INFOLDER | SHGDN_FORADDRESSBAR);
}

int CompareItems(const ITEMIDLIST* first, const ITEMIDLIST* second) {
    // The code's low word is the order, read as a signed number.
    return static_cast<short>(HRESULT_CODE(DesktopFolder().CompareIDs(0, first, second)));
}

bool SameItem(const ITEMIDLIST* first, const ITEMIDLIST* second) {
    return first != nullptr && second != nullptr && SUCCEEDED(DesktopFolder().CompareIDs(0, first, second)) &&
           CompareItems(first, second) == 0;
}

HIMAGELIST GetSystemImageList(int size) {
    HIMAGELIST list = nullptr;
    if (FAILED(SHGetImageList(size, __uuidof(IImageList), reinterpret_cast<void**>(&list)))) {
        return nullptr;
    }
    return list;
}

HIMAGELIST GetExtraLargeImageList() {
    return GetSystemImageList(SHIL_EXTRALARGE);
}

TIconHandle GetShieldIcon(UINT flags) {
    SHSTOCKICONINFO info{};
    info.cbSize = sizeof info;
    if (FAILED(SHGetStockIconInfo(SIID_SHIELD, flags | SHGSI_ICON, &info))) {
        return {};
    }
    return TIconHandle(info.hIcon);
}

bool IsOlderThanWin8(bool showInformation) {
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExA(&version)) {
        return false;
    }
#pragma GCC diagnostic pop
    const bool older = IsVersionBelowWin8(version.dwMajorVersion, version.dwMinorVersion);
    if (showInformation) {
        char text[400];
        std::snprintf(text, sizeof text, "Windows Version %lu.%lu Build %lu Platform %lu %s\r%d",
                      version.dwMajorVersion, version.dwMinorVersion, version.dwBuildNumber, version.dwPlatformId,
                      version.szCSDVersion, older ? 1 : 0);
        MessageBoxA(ShellOwnerWindow(), text, "Info", MB_ICONINFORMATION);
    }
    return older;
}
