#include "shell/file_dialog.h"

#include "toolkit/application.h"
#include "toolkit/gdi_handles.h"

#include <algorithm>
#include <array>

namespace {

constexpr int PathBufferSize = 261;
// Where the side controls go: this far right of the folder combo box.
constexpr int SideControlGap = 12;

// A window of the dialog with its place in the main dialog's client area.
struct TWindowRec {
    HWND Window = nullptr;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    int Right() const { return Left + Width; }
};

// One window whose procedure is ours. A window is taken over once; the one it had before goes back when the dialog
// closes, or when the window goes first.
struct TSubclass {
    HWND Window = nullptr;
    WNDPROC Previous = nullptr;

    void Install(HWND window, WNDPROC own) {
        if (window == nullptr || window == Window) {
            return;
        }
        Restore();
        Window = window;
        Previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own)));
    }

    void Restore() {
        if (Window != nullptr && IsWindow(Window) && Previous != nullptr) {
            SetWindowLongPtrW(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Previous));
        }
        Window = nullptr;
        Previous = nullptr;
    }
};

enum TRole : unsigned char { RoleMain, RolePane, RoleList, RoleToolbar, RoleStatic, RoleCount };

// The one open dialog; the dialog is modal, so there is never a second.
struct TDialogState {
    HWND Child = nullptr;
    TWindowRec Main;
    TWindowRec Pane;
    TWindowRec List;
    TWindowRec Toolbar;
    TWindowRec Static;
    HWND ListView = nullptr;
    OPENFILENAMEW* Dialog = nullptr;
    TCustomDialogData* Data = nullptr;
    int PreviewWidth = DefaultPreviewWidth;
    int RightMargin = 0;
    RECT Splitter{};
    HCURSOR SizeCursor = nullptr;
    bool LayoutDone = false;
    POINT ClientOffset{};
    // A place was kept from an earlier call; without one the dialog opens over the window it was called from.
    bool SavedPlace = false;
    HWND Caller = nullptr;

    bool Dragging = false;
    POINT DragStart{};
    int LastX = 0;
    int DragOffset = 0;
    int LowestX = 0;
    int HighestX = 0;
    RECT Outline{};

    std::array<TSubclass, RoleCount> Subclasses;
};

TDialogState state;
// The window that was active when the dialog was asked for, until the dialog takes it over.
HWND nextCaller = nullptr;

tagUserDialogParams* Params() {
    return state.Data != nullptr ? state.Data->Params : nullptr;
}

bool HasFlag(std::uint32_t flag) {
    return Params() != nullptr && (Params()->Flags & flag) != 0;
}

// The window's rectangle in the main dialog's client coordinates.
void ReadRec(TWindowRec& rec) {
    RECT rect{};
    if (rec.Window == nullptr || !GetWindowRect(rec.Window, &rect)) {
        return;
    }
    MapWindowPoints(nullptr, state.Main.Window, reinterpret_cast<POINT*>(&rect), 2);
    rec.Left = rect.left;
    rec.Top = rect.top;
    rec.Width = rect.right - rect.left;
    rec.Height = rect.bottom - rect.top;
}

void ReadMainClient() {
    RECT client{};
    GetClientRect(state.Main.Window, &client);
    state.Main.Width = client.right;
    state.Main.Height = client.bottom;
    WINDOWINFO info{};
    info.cbSize = sizeof(info);
    if (GetWindowInfo(state.Main.Window, &info)) {
        state.ClientOffset = {info.rcClient.left - info.rcWindow.left, info.rcClient.top - info.rcWindow.top};
    }
}

std::wstring AskFilePath() {
    std::array<wchar_t, PathBufferSize> buffer{};
    const LRESULT length =
        SendMessageW(state.Main.Window, CDM_GETFILEPATH, PathBufferSize, reinterpret_cast<LPARAM>(buffer.data()));
    if (length < 1 || length > PathBufferSize) {
        return {};
    }
    return std::wstring(buffer.data());
}

void InvalidatePane() {
    if (state.Pane.Window != nullptr) {
        InvalidateRect(state.Pane.Window, nullptr, FALSE);
    }
}

// Where the pane belongs: right of the file list and the splitter, up to the list's right margin.
RECT PaneTarget() {
    const int left = state.List.Right() + SplitterWidth;
    return {left, state.List.Top, state.Main.Width - state.RightMargin, state.List.Top + state.List.Height};
}

void PlacePane() {
    const RECT target = PaneTarget();
    SetWindowPos(state.Pane.Window, nullptr, target.left, target.top, target.right - target.left,
                 target.bottom - target.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The pane's record follows its window; a new size goes to the preview.
void PaneMoved() {
    const int oldWidth = state.Pane.Width;
    const int oldHeight = state.Pane.Height;
    ReadRec(state.Pane);
    const TWindowRec& pane = state.Pane;
    state.Splitter = {pane.Left - SplitterWidth, pane.Top, pane.Left, pane.Top + pane.Height - 1};
    if (pane.Width != oldWidth || pane.Height != oldHeight) {
        if (state.Data != nullptr && state.Data->OnSize) {
            state.Data->OnSize(pane.Width, pane.Height);
        }
        InvalidatePane();
    }
}

void LayoutDialog() {
    ReadMainClient();
    const int width = state.Main.Width;
    const int height = state.Main.Height;
    // The child dialog covers the whole client area, so that the mouse over the splitter gap reaches the hook.
    SetWindowPos(state.Child, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    ReadRec(state.List);
    const TWindowRec list = state.List;
    state.RightMargin = width - list.Right();
    const int listWidth = std::max(list.Width - SplitterWidth - state.PreviewWidth, MinListWidth);
    const int paneLeft = list.Left + listWidth + SplitterWidth;
    SetWindowPos(state.Pane.Window, nullptr, paneLeft, list.Top, list.Right() - paneLeft, list.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(list.Window, nullptr, list.Left, list.Top, listWidth, list.Height, SWP_NOZORDER | SWP_NOACTIVATE);
    state.LayoutDone = true;
    ReadRec(state.List);
    PlacePane();
    // The pane may already stand where it belongs, and then no move tells of its size.
    PaneMoved();
}

void ApplySplitter(int x) {
    const int paneLeft = x - state.DragOffset;
    state.PreviewWidth = state.Main.Width - state.RightMargin - paneLeft;
    SetWindowPos(state.List.Window, nullptr, 0, 0, paneLeft - SplitterWidth - state.List.Left, state.List.Height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(state.Pane.Window, nullptr, paneLeft, state.List.Top, state.PreviewWidth, state.Pane.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void DrawOutline() {
    RECT outline = state.Outline;
    OffsetRect(&outline, state.ClientOffset.x, state.ClientOffset.y);
    const TWindowDC dc({state.Main.Window, GetWindowDC(state.Main.Window)});
    DrawFocusRect(dc.Get().Dc, &outline);
}

LRESULT CallPrevious(TRole role, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const TSubclass& subclass = state.Subclasses[role];
    if (subclass.Window == window && subclass.Previous != nullptr) {
        return CallWindowProcW(subclass.Previous, window, message, wParam, lParam);
    }
    // A window that is no longer ours still gets its class's handling.
    return CallWindowProcW(reinterpret_cast<WNDPROC>(GetClassLongPtrW(window, GCLP_WNDPROC)), window, message, wParam,
                           lParam);
}

// A window that goes before the dialog does gets its own procedure back first.
LRESULT Finish(TRole role, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CallPrevious(role, window, message, wParam, lParam);
    if (message == WM_NCDESTROY && state.Subclasses[role].Window == window) {
        state.Subclasses[role].Restore();
    }
    return result;
}

template <typename Body>
LRESULT Guarded(Body body, LRESULT failed = 0) {
    try {
        return body();
    } catch (...) {
        Application().HandleException();
        return failed;
    }
}

// The kept place, or the dialog's own size over the calling window when none was kept, brought onto the nearest
// monitor's work area: a place on a monitor since removed would leave the dialog out of sight.
RECT OpeningPlace(HWND dialog, const tagUserDialogParams& params) {
    RECT place{};
    GetWindowRect(dialog, &place);
    const int width = HasFlag(DialogFlags::RestoreSize) ? params.DlgWidth : place.right - place.left;
    const int height = HasFlag(DialogFlags::RestoreSize) ? params.DlgHeight : place.bottom - place.top;
    place.right = place.left + width;
    place.bottom = place.top + height;
    RECT caller{};
    if (state.SavedPlace) {
        place = {params.DlgLeft, params.DlgTop, params.DlgLeft + width, params.DlgTop + height};
    } else if (state.Caller != nullptr && GetWindowRect(state.Caller, &caller)) {
        place = CentreOver(place, caller);
    }
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (GetMonitorInfoW(MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), &monitor)) {
        place = KeepOnWorkArea(place, monitor.rcWork);
    }
    return place;
}

LRESULT CALLBACK DialogWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Guarded([&]() -> LRESULT {
        switch (message) {
        case WM_SHOWWINDOW:
            if (wParam != 0 && state.Data != nullptr) {
                tagUserDialogParams* params = Params();
                std::uint32_t background = BackgroundButtonFace;
                if (HasFlag(DialogFlags::CycleBackground) && !params->Backgrounds.empty()) {
                    background = params->Backgrounds[static_cast<std::size_t>(params->BackgroundIndex)];
                }
                if (state.Data->OnBackground) {
                    state.Data->OnBackground(background);
                }
                if (HasFlag(DialogFlags::RestorePosition) || HasFlag(DialogFlags::RestoreSize)) {
                    const RECT place = OpeningPlace(window, *params);
                    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOCOPYBITS;
                    flags |= HasFlag(DialogFlags::RestorePosition) ? 0 : SWP_NOMOVE;
                    flags |= HasFlag(DialogFlags::RestoreSize) ? 0 : SWP_NOSIZE;
                    SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left,
                                 place.bottom - place.top, flags);
                }
            }
            if (wParam != 0 && state.List.Window != nullptr) {
                LayoutDialog();
            }
            break;
        case WM_DESTROY:
            if (tagUserDialogParams* params = Params()) {
                RECT rect{};
                GetWindowRect(window, &rect);
                params->DlgLeft = rect.left;
                params->DlgTop = rect.top;
                params->DlgWidth = rect.right - rect.left;
                params->DlgHeight = rect.bottom - rect.top;
            }
            break;
        case WM_NCCALCSIZE: {
            const LRESULT result = CallPrevious(RoleMain, window, message, wParam, lParam);
            ReadMainClient();
            // The client rectangle is not yet the window's own while it is being computed.
            const RECT* proposed = reinterpret_cast<const RECT*>(lParam);
            state.Main.Width = proposed->right - proposed->left;
            state.Main.Height = proposed->bottom - proposed->top;
            return result;
        }
        case WM_SIZE: {
            const LRESULT result = CallPrevious(RoleMain, window, message, wParam, lParam);
            if (state.LayoutDone) {
                ReadMainClient();
                SetWindowPos(state.Child, nullptr, 0, 0, state.Main.Width, state.Main.Height,
                             SWP_NOZORDER | SWP_NOACTIVATE);
                ReadRec(state.List);
                PlacePane();
            }
            return result;
        }
        default:
            break;
        }
        return Finish(RoleMain, window, message, wParam, lParam);
    });
}

LRESULT CALLBACK ListWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Guarded([&]() -> LRESULT {
        if (state.LayoutDone && window == state.List.Window) {
            if (message == WM_WINDOWPOSCHANGING) {
                auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
                if ((pos->flags & SWP_NOSIZE) == 0) {
                    int width = std::max(pos->cx, MinListWidth);
                    if (width > state.List.Width) {
                        // The pane gets the space first: the list grows only as far as the pane keeps its width.
                        const int roomy =
                            state.Main.Width - state.RightMargin - state.List.Left - SplitterWidth - state.PreviewWidth;
                        width = std::max(state.List.Width, std::min(width, roomy));
                    }
                    pos->cx = width;
                }
            } else if (message == WM_WINDOWPOSCHANGED) {
                const LRESULT result = CallPrevious(RoleList, window, message, wParam, lParam);
                ReadRec(state.List);
                PlacePane();
                return result;
            }
        }
        return Finish(RoleList, window, message, wParam, lParam);
    });
}

LRESULT CALLBACK SideWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const TRole role = window == state.Subclasses[RoleToolbar].Window ? RoleToolbar : RoleStatic;
    return Guarded([&]() -> LRESULT {
        if (state.LayoutDone && message == WM_WINDOWPOSCHANGING) {
            TWindowRec combo{GetDlgItem(state.Main.Window, FolderComboId)};
            if (combo.Window != nullptr) {
                ReadRec(combo);
                auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
                const TWindowRec& side = role == RoleToolbar ? state.Toolbar : state.Static;
                pos->x = combo.Right() + SideControlGap;
                pos->y = combo.Top;
                pos->cx = side.Width;
                pos->cy = side.Height;
                pos->flags &= ~static_cast<UINT>(SWP_NOMOVE);
            }
        }
        return Finish(role, window, message, wParam, lParam);
    });
}

LRESULT CALLBACK PreviewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Guarded([&]() -> LRESULT {
        switch (message) {
        case WM_NCHITTEST:
            return HTCLIENT;
        case WM_SIZE:
        case WM_SETTEXT:
        case WM_SIZING:
            return 0;
        case WM_WINDOWPOSCHANGING:
            if (state.LayoutDone) {
                auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
                if ((pos->flags & SWP_NOMOVE) == 0) {
                    const RECT target = PaneTarget();
                    pos->x = target.left;
                    pos->y = target.top;
                    pos->cx = target.right - target.left;
                    pos->cy = target.bottom - target.top;
                    pos->flags &= ~static_cast<UINT>(SWP_NOSIZE);
                }
            }
            break;
        case WM_WINDOWPOSCHANGED:
            if (state.LayoutDone) {
                const LRESULT result = CallPrevious(RolePane, window, message, wParam, lParam);
                PaneMoved();
                return result;
            }
            break;
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            BeginPaint(window, &paint);
            if (state.Data == nullptr || !state.Data->OnPaint || !state.Data->OnPaint(paint)) {
                const TBrush face =
                    SolidBrush(state.Data != nullptr ? state.Data->ColorFace : GetSysColor(COLOR_BTNFACE));
                FillRect(paint.hdc, &paint.rcPaint, face.Get());
            }
            EndPaint(window, &paint);
            return 0;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP: {
            tagUserDialogParams* params = Params();
            if (HasFlag(DialogFlags::CycleBackground) && params->Backgrounds.size() >= 2) {
                params->BackgroundIndex =
                    StepBackgroundIndex(params->BackgroundIndex, params->Backgrounds.size(), message == WM_LBUTTONUP);
                if (state.Data->OnBackground) {
                    state.Data->OnBackground(params->Backgrounds[static_cast<std::size_t>(params->BackgroundIndex)]);
                }
                InvalidatePane();
                return 0;
            }
            break;
        }
        default:
            break;
        }
        return Finish(RolePane, window, message, wParam, lParam);
    });
}

HWND FindChild(HWND parent, const wchar_t* className, int id) {
    for (HWND child = FindWindowExW(parent, nullptr, className, nullptr); child != nullptr;
         child = FindWindowExW(parent, child, className, nullptr)) {
        if (GetDlgCtrlID(child) == id) {
            return child;
        }
    }
    return nullptr;
}

void InitDialog(HWND child, OPENFILENAMEW* dialog) {
    state = TDialogState{};
    state.Child = child;
    state.Main.Window = GetParent(child);
    state.Pane.Window = GetDlgItem(child, PreviewPaneId);
    SetWindowTextW(state.Pane.Window, L"");
    state.Dialog = dialog;
    state.Data = reinterpret_cast<TCustomDialogData*>(dialog->lCustData);
    ReadMainClient();
    state.SizeCursor = LoadCursorW(nullptr, IDC_SIZEWE);
    state.Caller = nextCaller;
    if (tagUserDialogParams* params = Params()) {
        state.SavedPlace = params->DlgWidth > 0 && params->DlgHeight > 0;
        params->FilterIndex = static_cast<int>(dialog->nFilterIndex);
        RECT outer{};
        GetWindowRect(state.Main.Window, &outer);
        params->DlgWidth = std::max<int>(params->DlgWidth, outer.right - outer.left);
        params->DlgHeight = std::max<int>(params->DlgHeight, outer.bottom - outer.top);
        params->BackgroundIndex = ValidBackgroundIndex(params->BackgroundIndex, params->Backgrounds.size());
        state.PreviewWidth = std::max(params->PreviewWidth, MinPreviewWidth);
    }
    state.Toolbar.Window = FindChild(state.Main.Window, L"ToolbarWindow32", SideControlId);
    if (state.Toolbar.Window == nullptr) {
        state.Toolbar.Window = FindChild(state.Main.Window, L"ToolbarWindow32", WineToolbarId);
    }
    state.Static.Window = FindChild(state.Main.Window, L"Static", SideControlId);
    ReadRec(state.Toolbar);
    ReadRec(state.Static);

    state.Subclasses[RoleMain].Install(state.Main.Window, DialogWndProc);
    state.Subclasses[RolePane].Install(state.Pane.Window, PreviewWndProc);
    state.Subclasses[RoleToolbar].Install(state.Toolbar.Window, SideWndProc);
    state.Subclasses[RoleStatic].Install(state.Static.Window, SideWndProc);
    if (state.Data != nullptr && state.Data->OnInit) {
        state.Data->OnInit(state.Pane.Window);
    }
}

void DestroyDialog() {
    for (TSubclass& subclass : state.Subclasses) {
        subclass.Restore();
    }
    if (state.Dragging) {
        ReleaseCapture();
    }
    state.LayoutDone = false;
    if (tagUserDialogParams* params = Params()) {
        params->PreviewWidth = state.PreviewWidth;
    }
    if (state.Data != nullptr && state.Data->OnDone) {
        state.Data->OnDone();
    }
    state.Data = nullptr;
}

LRESULT DialogNotify(const OFNOTIFYW& notify) {
    TCustomDialogData* data = state.Data;
    switch (notify.hdr.code) {
    case CDN_TYPECHANGE: {
        const int index = static_cast<int>(notify.lpOFN->nFilterIndex);
        if (tagUserDialogParams* params = Params()) {
            params->FilterIndex = index;
            if (params->OnTypeChange) {
                params->OnTypeChange(index);
            }
        }
        // The typed name then takes the chosen type's extension, also where the system keeps the first one.
        if (data != nullptr && index >= 1 && static_cast<std::size_t>(index) <= data->DefaultExts.size()) {
            const std::string& ext = data->DefaultExts[static_cast<std::size_t>(index - 1)];
            const std::wstring wideExt(ext.begin(), ext.end());
            SendMessageW(state.Main.Window, CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(wideExt.c_str()));
        }
        return 0;
    }
    case CDN_FILEOK:
        if (tagUserDialogParams* params = Params();
            params != nullptr && params->OnFileOk && !params->OnFileOk(notify.lpOFN)) {
            SetWindowLongPtrW(state.Child, DWLP_MSGRESULT, 1);
            return 1;
        }
        return 0;
    case CDN_FOLDERCHANGE:
        // Each folder brings a new list window; one that is already ours stays as it is.
        state.List.Window = GetDlgItem(state.Main.Window, FileListId);
        state.Subclasses[RoleList].Install(state.List.Window, ListWndProc);
        ReadRec(state.List);
        if (!state.LayoutDone && state.List.Window != nullptr && IsWindowVisible(state.Main.Window)) {
            LayoutDialog();
        } else if (state.LayoutDone && state.List.Window != nullptr) {
            // A new list may come at the width the system gives it, over the pane; it goes back beside the pane.
            const int width = std::max(state.Pane.Left - SplitterWidth - state.List.Left, MinListWidth);
            if (state.List.Width != width) {
                SetWindowPos(state.List.Window, nullptr, 0, 0, width, state.List.Height,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
        if (data != nullptr && data->OnFolder) {
            data->OnFolder(AskFilePath());
            InvalidatePane();
        }
        return 0;
    case CDN_SELCHANGE:
        if (data != nullptr && data->OnLoad) {
            data->OnLoad(AskFilePath());
        }
        InvalidatePane();
        return 0;
    default:
        return 0;
    }
}

int XInDrag(LPARAM lParam) {
    return std::clamp(static_cast<int>(static_cast<short>(LOWORD(lParam))), state.LowestX, state.HighestX);
}

void RepaintDuringDrag() {
    for (HWND window : {state.Pane.Window, state.List.Window, state.ListView}) {
        if (window != nullptr) {
            PostMessageW(window, WM_PAINT, 0, 0);
        }
    }
}

bool LiveSplitter() {
    return Params() != nullptr && Params()->LiveSplitter;
}

void MouseMessage(UINT message, LPARAM lParam) {
    const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (message) {
    case WM_MOUSEMOVE:
        if (state.Dragging) {
            SetCursor(state.SizeCursor);
            const int x = XInDrag(lParam);
            if (LiveSplitter()) {
                ApplySplitter(x);
                RepaintDuringDrag();
            } else {
                DrawOutline();
                OffsetRect(&state.Outline, x - state.LastX, 0);
                DrawOutline();
            }
            state.LastX = x;
        } else if (state.LayoutDone && PtInRect(&state.Splitter, point)) {
            SetCursor(state.SizeCursor);
        }
        break;
    case WM_LBUTTONDOWN:
        if (state.LayoutDone && PtInRect(&state.Splitter, point)) {
            state.ListView = FindWindowExW(state.List.Window, nullptr, L"SysListView32", nullptr);
            state.Outline = state.Splitter;
            SetCursor(state.SizeCursor);
            SetCapture(state.Child);
            state.Dragging = true;
            state.DragStart = point;
            state.LastX = point.x;
            state.DragOffset = point.x - state.Pane.Left;
            state.LowestX = point.x - state.List.Width + MinListWidth;
            state.HighestX = point.x + state.Pane.Width - MinPreviewWidth;
            if (!LiveSplitter()) {
                DrawOutline();
            }
        }
        break;
    case WM_LBUTTONUP:
        ReleaseCapture();
        if (state.Dragging) {
            const int x = XInDrag(lParam);
            state.Dragging = false;
            if (!LiveSplitter()) {
                DrawOutline();
            }
            ApplySplitter(x);
        }
        break;
    default:
        break;
    }
}

UINT_PTR CALLBACK DialogHookProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
    return static_cast<UINT_PTR>(Guarded([&]() -> LRESULT {
        switch (message) {
        case WM_INITDIALOG:
            InitDialog(window, reinterpret_cast<OPENFILENAMEW*>(lParam));
            // True would hand the keyboard to the first control of our part, the pane, where typing goes nowhere;
            // false leaves it where the system's dialog puts it, in the file name.
            return FALSE;
        case WM_DESTROY:
            DestroyDialog();
            return 0;
        case WM_NOTIFY:
            return DialogNotify(*reinterpret_cast<const OFNOTIFYW*>(lParam));
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            MouseMessage(message, lParam);
            return 0;
        default:
            return 0;
        }
    }));
}

} // namespace

std::wstring ToDialogFilter(const std::wstring& filter) {
    if (filter.empty()) {
        return {};
    }
    std::wstring result = filter;
    std::replace(result.begin(), result.end(), L'|', L'\0');
    result.append(2, L'\0');
    return result;
}

RECT KeepOnWorkArea(const RECT& window, const RECT& work) {
    const LONG width = window.right - window.left;
    const LONG height = window.bottom - window.top;
    const LONG left = std::max(std::min(window.left, work.right - width), work.left);
    const LONG top = std::max(std::min(window.top, work.bottom - height), work.top);
    return {left, top, left + width, top + height};
}

RECT CentreOver(const RECT& window, const RECT& over) {
    const LONG width = window.right - window.left;
    const LONG height = window.bottom - window.top;
    const LONG left = over.left + (over.right - over.left - width) / 2;
    const LONG top = over.top + (over.bottom - over.top - height) / 2;
    return {left, top, left + width, top + height};
}

int ValidBackgroundIndex(int index, std::size_t count) {
    return index < 0 || static_cast<std::size_t>(index) >= count ? 0 : index;
}

int StepBackgroundIndex(int index, std::size_t count, bool forward) {
    const int last = static_cast<int>(count) - 1;
    if (forward) {
        return index >= last ? 0 : index + 1;
    }
    return index <= 0 ? last : index - 1;
}

int RunFileDialog(std::wstring& fileName, HWND owner, const std::wstring& title, bool noPlacesBar,
                  TCustomDialogData* data, bool overwritePrompt, bool open, int filterIndex, const std::wstring& filter,
                  const std::wstring& defaultExt, const std::wstring& initialDir) {
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.hInstance = GetModuleHandleW(nullptr);
    const std::wstring filterText = ToDialogFilter(filter);
    if (!filterText.empty()) {
        dialog.lpstrFilter = filterText.c_str();
    }
    if (!title.empty()) {
        dialog.lpstrTitle = title.c_str();
    }
    if (!initialDir.empty()) {
        dialog.lpstrInitialDir = initialDir.c_str();
    }
    if (!defaultExt.empty()) {
        dialog.lpstrDefExt = defaultExt.c_str();
    }
    if (noPlacesBar) {
        dialog.FlagsEx = OFN_EX_NOPLACESBAR;
    }
    std::array<wchar_t, PathBufferSize> buffer{};
    fileName.copy(buffer.data(), PathBufferSize - 1);
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = PathBufferSize;
    dialog.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_CREATEPROMPT | OFN_EXPLORER | OFN_ENABLESIZING;
    if (overwritePrompt) {
        dialog.Flags |= OFN_OVERWRITEPROMPT;
    }
    dialog.nFilterIndex = static_cast<DWORD>(filterIndex);
    if (data != nullptr) {
        dialog.lpTemplateName = PreviewTemplateName;
        dialog.lpfnHook = DialogHookProc;
        dialog.Flags |= OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
        dialog.lCustData = reinterpret_cast<LPARAM>(data);
    }
    nextCaller = GetActiveWindow();
    const BOOL chosen = open ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog);
    nextCaller = nullptr;
    fileName = buffer.data();
    return chosen ? static_cast<int>(dialog.nFilterIndex) : -1;
}
