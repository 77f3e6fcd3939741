/*
 * Drives the program's windows from the test process: finds windows, reads their texts, and sends
 * clicks, keys and commands. Messages whose answer is needed are sent with a time limit; input is
 * posted, so the caller never waits for its handling. Tree and list messages that carry a pointer
 * need memory inside the program, which TRemoteMemory provides. TScript strings such actions
 * together, each waiting for its own condition.
 */
#include "desktop_driver.h"

#include <algorithm>
#include <string_view>

namespace {

// A message to a window of the program, given up when the program hangs, so that a test then fails at its time
// limit instead of waiting for ever.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Stays 0 when the message is given up after 5 seconds, so callers cannot tell this from an
    // answer of 0.
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result);
    return static_cast<LRESULT>(result);
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// The lengths are passed explicitly, as a string_view need not end in a null.
bool SameText(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// Handles and plain numbers go across as they are, so walking the tree needs no memory in the
// other process.
HTREEITEM NextNode(HWND tree, HTREEITEM item, UINT relation) {
    return reinterpret_cast<HTREEITEM>(Send(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

// The node's children, which the dialog fills when the node is opened.
std::vector<HTREEITEM> ChildNodes(HWND tree, HTREEITEM parent) {
    // Has to come before the first child is asked for; an unopened node may have none yet.
    Send(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
    std::vector<HTREEITEM> children;
    for (HTREEITEM child = NextNode(tree, parent, TVGN_CHILD); child != nullptr;
         child = NextNode(tree, child, TVGN_NEXT)) {
        children.push_back(child);
    }
    return children;
}

// The node of a drive ("Z:"), searched for from the top of the tree down to the computer's level.
HTREEITEM DriveNode(HWND tree, const std::wstring& drive) {
    // Goes through the tree level by level: the roots at depth 0, then two levels below them. Each
    // level is compared in full before any of its nodes is opened, so nothing is expanded
    // needlessly once the drive is in sight.
    std::vector<HTREEITEM> level;
    for (HTREEITEM node = NextNode(tree, nullptr, TVGN_ROOT); node != nullptr; node = NextNode(tree, node, TVGN_NEXT)) {
        level.push_back(node);
    }
    // The drive is shown with a name of its own, as in "Data (Z:)", so only the part in brackets
    // is searched for.
    const std::wstring label = L"(" + drive + L")";
    for (int depth = 0; depth < 3 && !level.empty(); ++depth) {
        std::vector<HTREEITEM> below;
        for (const HTREEITEM node : level) {
            if (NodeText(tree, node).find(label) != std::wstring::npos) {
                return node;
            }
        }
        for (const HTREEITEM node : level) {
            const std::vector<HTREEITEM> children = ChildNodes(tree, node);
            below.insert(below.end(), children.begin(), children.end());
        }
        level = std::move(below);
    }
    return nullptr;
}

} // namespace

// Cuts each character to one byte, so only ASCII comes through unchanged.
std::string Narrow(const std::wstring& text) {
    return {text.begin(), text.end()};
}

std::wstring WindowText(HWND window) {
    wchar_t text[2048] = {};
    DWORD_PTR ignored = 0;
    // Sent as a message because GetWindowTextW does not fetch a control's text from another
    // process. The text is cut at 2047 characters and stays empty on a timeout.
    SendMessageTimeoutW(window, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &ignored);
    return text;
}

HWND FindMainWindow() {
    struct TSearch {
        HWND Found = nullptr;
    } search;
    EnumWindows(
        [](HWND window, LPARAM data) {
            // Only the start of the caption is compared, so whatever follows the title does not
            // matter. Returning FALSE ends the enumeration at the first match.
            if (IsWindowVisible(window) && WindowText(window).starts_with(Title)) {
                reinterpret_cast<TSearch*>(data)->Found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

HWND FindChildOfClass(HWND parent, const wchar_t* className) {
    struct TSearch {
        const wchar_t* ClassName;
        HWND Found = nullptr;
    } search{className};
    // EnumChildWindows also visits the children of children, so the control may sit at any depth.
    EnumChildWindows(
        parent,
        [](HWND window, LPARAM data) {
            auto& found = *reinterpret_cast<TSearch*>(data);
            if (SameText(ClassOf(window), found.ClassName)) {
                found.Found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

HWND FindChild(HWND window, const wchar_t* className, const std::wstring& text) {
    struct TSearch {
        const wchar_t* ClassName;
        const std::wstring* Text;
        HWND Found = nullptr;
    } search{className, &text};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) {
            auto& found = *reinterpret_cast<TSearch*>(data);
            // The class is compared without regard to case, but the text must match exactly,
            // including any "&" that marks a shortcut key. The class comes first, so that only
            // fitting windows are sent a message.
            if (SameText(ClassOf(child), found.ClassName) && WindowText(child) == *found.Text) {
                found.Found = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

HWND ChildAt(HWND window, POINT client) {
    HWND found = window;
    for (;;) {
        // Starts again from the original point in each round, because it has to be mapped into the
        // client area of the window reached so far.
        POINT point = client;
        MapWindowPoints(window, found, &point, 1);
        // Looks at direct children only, hence the loop. It returns the window itself where no
        // child covers the point and null where the point is outside; both end the descent.
        const HWND child = ChildWindowFromPointEx(found, point, CWP_SKIPINVISIBLE);
        if (child == nullptr || child == found) {
            return found;
        }
        found = child;
    }
}

void PressKey(HWND window, WORD key) {
    PostMessageW(window, WM_KEYDOWN, key, 1);
    // The top two bits say that the key was down and is now released, and the low bits hold a
    // repeat count of 1, as a real key release would.
    PostMessageW(window, WM_KEYUP, key, 0xC0000001);
}

// Takes client coordinates of that very window; the mouse pointer itself does not move.
void Click(HWND window, POINT client) {
    const LPARAM where = MAKELPARAM(client.x, client.y);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, where);
    PostMessageW(window, WM_LBUTTONUP, 0, where);
}

void PressButton(HWND button) {
    // Sends the parent what the button would send it after a click. It is posted because a handler
    // that opens a modal dialog would not return until the dialog closes.
    PostMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

// Allocates memory in the process that owns the window, since a pointer in a tree or list message
// is followed there and not here. If the process cannot be opened or the memory is not granted,
// there is no address, and Read and Write do nothing.
TRemoteMemory::TRemoteMemory(HWND window, std::size_t size) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    process_.Reset(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId));
    if (process_) {
        address_ = VirtualAllocEx(process_.Get(), nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    }
}

TRemoteMemory::~TRemoteMemory() {
    if (address_ != nullptr) {
        // MEM_RELEASE requires a size of 0 and frees the whole block. The process handle is still
        // open here, as members are destroyed after this body.
        VirtualFreeEx(process_.Get(), address_, 0, MEM_RELEASE);
    }
}

// The offset counts bytes from the start of the block; offset and size together must stay within
// the size given to the constructor.
void TRemoteMemory::Write(const void* data, std::size_t size, std::size_t offset) const {
    if (address_ != nullptr) {
        WriteProcessMemory(process_.Get(), static_cast<char*>(address_) + offset, data, size, nullptr);
    }
}

// Without an address the caller's buffer keeps what it held, so callers set it to zero beforehand.
void TRemoteMemory::Read(void* data, std::size_t size, std::size_t offset) const {
    if (address_ != nullptr) {
        ReadProcessMemory(process_.Get(), static_cast<char*>(address_) + offset, data, size, nullptr);
    }
}

RECT NodeRect(HWND tree, HTREEITEM item) {
    RECT rect{};
    const TRemoteMemory remote(tree, sizeof rect);
    if (!remote) {
        return rect;
    }
    *reinterpret_cast<HTREEITEM*>(&rect) = item;
    // The message takes the node's handle from the start of the same rectangle that it fills, so
    // the block is written before the call and read back after it.
    remote.Write(&rect, sizeof rect);
    // TRUE asks for the rectangle of the text alone instead of the whole row.
    Send(tree, TVM_GETITEMRECT, TRUE, remote.Address());
    remote.Read(&rect, sizeof rect);
    return rect;
}

std::wstring NodeText(HWND tree, HTREEITEM item) {
    constexpr int length = MAX_PATH;
    // One block holds the request and, right behind it, room for the text. The request contains
    // pointers, so both processes must have the same pointer size.
    const TRemoteMemory remote(tree, sizeof(TVITEMW) + length * sizeof(wchar_t));
    if (!remote) {
        return {};
    }
    TVITEMW request{};
    request.mask = TVIF_TEXT;
    request.hItem = item;
    // This is an address in the other process; it must not be followed here.
    request.pszText = reinterpret_cast<wchar_t*>(remote.Address(sizeof request));
    request.cchTextMax = length;
    remote.Write(&request, sizeof request);
    if (Send(tree, TVM_GETITEMW, 0, remote.Address()) == 0) {
        return {};
    }
    wchar_t text[length] = {};
    // Reads one character less than the buffer holds, so the last stays 0 and the text is
    // terminated even when it fills all 260.
    remote.Read(text, sizeof text - sizeof(wchar_t), sizeof request);
    return text;
}

// Clicks the middle of the node that is already selected, so the tree gets the focus and the
// selection stays as it is.
void FocusTree(HWND tree) {
    const auto selected = NextNode(tree, nullptr, TVGN_CARET);
    const RECT rect = NodeRect(tree, selected);
    Click(tree, {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

// Both ends are included, and rows already selected outside the range stay selected. If first is
// greater than last nothing happens.
void SelectRows(HWND list, int first, int last) {
    const TRemoteMemory remote(list, sizeof(LVITEMW));
    if (!remote) {
        return;
    }
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED;
    item.state = LVIS_SELECTED;
    // Written once for all rows, because the row number goes in the message and not in the item.
    remote.Write(&item, sizeof item);
    for (int row = first; row <= last; ++row) {
        Send(list, LVM_SETITEMSTATE, row, remote.Address());
    }
}

HWND FindSystemDialog(const wchar_t* childClass) {
    struct TSearch {
        const wchar_t* ChildClass;
        HWND Found = nullptr;
    } search{childClass};
    EnumWindows(
        [](HWND window, LPARAM data) {
            auto& found = *reinterpret_cast<TSearch*>(data);
            // "#32770" is the window class of Windows dialogs, message boxes included, so the
            // child's class is what tells the wanted one apart.
            if (IsWindowVisible(window) && ClassOf(window) == L"#32770" &&
                FindChildOfClass(window, found.ChildClass) != nullptr) {
                found.Found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

std::wstring MessageBoxText() {
    std::wstring text;
    EnumWindows(
        [](HWND window, LPARAM data) {
            if (!IsWindowVisible(window) || ClassOf(window) != L"#32770") {
                return TRUE;
            }
            // Passes on the outer LPARAM, so both enumerations add to the same text. The static
            // texts are joined without a separator, and an icon's static may add an empty one.
            EnumChildWindows(
                window,
                [](HWND child, LPARAM found) {
                    if (SameText(ClassOf(child), L"Static")) {
                        *reinterpret_cast<std::wstring*>(found) += WindowText(child);
                    }
                    return TRUE;
                },
                data);
            // Stops after the first visible dialog, so texts of two dialogs are not mixed.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&text));
    return text;
}

bool AcceptShellQuestion(HWND mainWindow) {
    struct TSearch {
        HWND Main;
        HWND Found = nullptr;
    } search{mainWindow};
    EnumWindows(
        [](HWND window, LPARAM data) {
            auto& found = *reinterpret_cast<TSearch*>(data);
            // The main window is left out explicitly, since it might be a dialog of the same
            // class.
            if (window != found.Main && IsWindowVisible(window) && ClassOf(window) == L"#32770") {
                found.Found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.Found == nullptr) {
        return false;
    }
    // The question may have a Yes or an OK button, so both answers are posted. True means that a
    // question was found and answered, not that it has closed yet.
    PostMessageW(search.Found, WM_COMMAND, IDYES, 0);
    PostMessageW(search.Found, WM_COMMAND, IDOK, 0);
    return true;
}

HWND FindSaveDialog() {
    HWND found = nullptr;
    EnumWindows(
        [](HWND window, LPARAM data) {
            // Other visible dialogs are passed over because they have no control with this id.
            if (IsWindowVisible(window) && ClassOf(window) == L"#32770" && GetDlgItem(window, 1148) != nullptr) {
                *reinterpret_cast<HWND*>(data) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND FindTopWindow(const std::wstring& title) {
    const HWND found = FindWindowW(nullptr, title.c_str());
    // Only the first window with this title is looked at; if it is hidden, the result is null.
    return found != nullptr && IsWindowVisible(found) ? found : nullptr;
}

// Walks the tree from the drive to the folder, one path component at a time, and needs a full path
// that starts with a drive letter. For "Z:\\a\\b" the drive is "Z:", and the components begin at
// index 3: "a" ends at 4, and "b" runs from 5 to the end at 6.
bool SelectFolderInDialog(HWND dialog, const std::wstring& path) {
    const HWND tree = FindChildOfClass(dialog, WC_TREEVIEWW);
    if (tree == nullptr || path.size() < 2 || path[1] != L':') {
        return false;
    }
    HTREEITEM node = DriveNode(tree, path.substr(0, 2));
    for (std::size_t start = 3; node != nullptr && start < path.size();) {
        // For the last component find gives npos, which the minimum turns into the end of the
        // path.
        const std::size_t end = std::min(path.find(L'\\', start), path.size());
        const std::wstring part = path.substr(start, end - start);
        start = end + 1;
        // Two backslashes in a row leave an empty component, which names no node.
        if (part.empty()) {
            continue;
        }
        HTREEITEM found = nullptr;
        for (const HTREEITEM child : ChildNodes(tree, node)) {
            if (SameText(NodeText(tree, child), part)) {
                found = child;
                break;
            }
        }
        // Stays null when no child has that name, which ends the loop and makes the call fail.
        node = found;
    }
    if (node == nullptr) {
        return false;
    }
    Send(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node));
    Send(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(node));
    // Reads the selection back, because a dialog can refuse it and Send does not report a message
    // that was given up.
    return NextNode(tree, nullptr, TVGN_CARET) == node;
}

// Steps are carried out in the order in which they were added; an empty act makes a step that only
// waits.
void TScript::Then(std::function<bool()> ready, std::function<void()> act, std::string what) {
    steps_.push_back({std::move(ready), std::move(act), std::move(what)});
}

void TScript::Poll() {
    // Carries out as many steps as are ready and returns at the first that is not, without
    // waiting, so it has to be called repeatedly. A step is left behind once its act has run, and
    // its condition is not asked again.
    while (next_ < steps_.size() && steps_[next_].Ready()) {
        if (steps_[next_].Act) {
            steps_[next_].Act();
        }
        ++next_;
    }
}
