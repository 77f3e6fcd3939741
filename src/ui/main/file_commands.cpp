#include "ui/main/file_commands.h"

#include <shellapi.h>

#include "core/paths.h"
#include "core/scope_guard.h"
#include "core/win/file_system.h"
#include "shell/com_ptr.h"
#include "shell/drag_source.h"
#include "shell/item_id_lists.h"
#include "toolkit/list_view.h"
#include "ui/main/file_selection.h"
#include "ui/main/list_filter.h"
#include "ui/main/main_state.h"
#include "ui/main/main_window.h"

#include <algorithm>

namespace {

std::wstring SystemFolder() {
    wchar_t buffer[MAX_PATH] = {};
    UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        length = GetWindowsDirectoryW(buffer, MAX_PATH);
    }
    return length == 0 || length >= MAX_PATH ? std::wstring() : std::wstring(buffer, length);
}

} // namespace

std::optional<TShellCommand> NotepadCommand(const std::wstring& path) {
    if (path.empty()) {
        return std::nullopt;
    }
    return TShellCommand{IncludeTrailingBackslashW(SystemFolder()) + L"notepad.exe", L"\"" + path + L"\""};
}

TFileCommands::TFileCommands(TMainParts& parts) : parts_(parts) {
    ShowMessage = [this](const std::wstring& text) {
        MessageBoxW(parts_.Window.Handle(), text.c_str(), L"Candorix", MB_OK);
    };
    // The list's own mouse handling stays; the drag only watches the same events.
    TListView& view = parts_.Window.FolderListView();
    view.OnMouseDown = [this, earlier = view.OnMouseDown](TControl& sender, TMouseButton button, TShiftState shift,
                                                          int x, int y) {
        if (earlier) {
            earlier(sender, button, shift, x, y);
        }
        FolderListViewMouseDown(button, x, y);
    };
    view.OnMouseMove = [this, earlier = view.OnMouseMove](TControl& sender, TShiftState shift, int x, int y) {
        if (earlier) {
            earlier(sender, shift, x, y);
        }
        ListMouseMove(shift, x, y);
    };
}

void TFileCommands::Open1Click() {
    const std::wstring& path = parts_.State.CurrentFilePath;
    if (!path.empty()) {
        ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
}

void TFileCommands::OpenNotepad1Click() {
    if (const auto command = NotepadCommand(parts_.State.CurrentFilePath)) {
        ShellExecuteW(nullptr, L"open", command->Program.c_str(), command->Parameters.c_str(), nullptr, SW_SHOWNORMAL);
    }
}

void TFileCommands::Openfolder1Click() {
    ShellExecuteFolder(L"open");
}

void TFileCommands::Explore1Click() {
    ShellExecuteFolder(L"explore");
}

std::wstring TFileCommands::SelectedFolderPath() const {
    const TMainState& state = parts_.State;
    const TVirtualList& list = state.List;
    if (!state.CurrentFilePath.empty()) {
        return ExtractFilePathW(state.CurrentFilePath);
    }
    // A folder row stands for its folder; the parent row, like no selection, for the listed folder itself.
    const int index = parts_.Window.FolderListView().ItemIndex();
    if (index >= 0 && index < list.FileRowStart() && index < list.Count()) {
        const TVirtualItem& row = list.Item(index);
        if (row.Pidl) {
            return IncludeTrailingBackslashW(PidlToParsingName(row.Pidl.Get()));
        }
    }
    return IncludeTrailingBackslashW(list.FolderPath());
}

void TFileCommands::ShellExecuteFolder(const wchar_t* verb) {
    const TVirtualList& list = parts_.State.List;
    const std::wstring folder = SelectedFolderPath();
    const ITEMIDLIST* pidl = list.FolderPidl();
    const int index = parts_.Window.FolderListView().ItemIndex();
    if (parts_.State.CurrentFilePath.empty() && index >= 0 && index < list.FileRowStart() && index < list.Count() &&
        list.Item(index).Pidl) {
        pidl = list.Item(index).Pidl.Get();
    }
    if (pidl != nullptr) {
        TItemIdList copy = CopyItemIdList(pidl);
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = SEE_MASK_IDLIST | SEE_MASK_CONNECTNETDRV;
        info.hwnd = parts_.Window.Handle();
        info.lpVerb = verb;
        info.nShow = SW_SHOWNORMAL;
        info.hInstApp = GetModuleHandleW(nullptr);
        info.lpIDList = copy.Get();
        if (ShellExecuteExW(&info)) {
            return;
        }
    }
    if (!folder.empty()) {
        ShellExecuteW(nullptr, nullptr, folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
}

std::vector<TRowId> TFileCommands::SelectedFileRows() const {
    const TVirtualList& list = parts_.State.List;
    std::vector<TRowId> rows;
    for (const int index : parts_.Window.FolderListView().SelectedRows()) {
        if (index >= list.FileRowStart() && index < list.Count() && list.Item(index).Data) {
            rows.push_back(list.Item(index).Id);
        }
    }
    return rows;
}

std::vector<std::wstring> TFileCommands::SelectedFilePaths() const {
    const TVirtualList& list = parts_.State.List;
    const std::wstring folder = IncludeTrailingBackslashW(list.FolderPath());
    std::vector<std::wstring> paths;
    for (const TRowId id : SelectedFileRows()) {
        paths.push_back(folder + list.FindRow(id)->Data->FileName);
    }
    return paths;
}

void TFileCommands::Delete1Click() {
    const bool permanent = GetKeyState(VK_SHIFT) < 0;
    const std::vector<TRowId> rows = SelectedFileRows();
    if (rows.empty()) {
        return;
    }
    const std::vector<std::wstring> paths = SelectedFilePaths();
    if (ShellFileOp(parts_.Window.Handle(), FO_DELETE, permanent ? 0 : FOF_ALLOWUNDO, paths)) {
        DeleteListItems(rows);
    }
}

void TFileCommands::DeleteListItems(const std::vector<TRowId>& rows) {
    TMainState& state = parts_.State;
    TVirtualList& list = state.List;
    TListView& view = parts_.Window.FolderListView();
    const TListSelection saved = list.SelectionOf(view.ItemFocused(), view.SelectedRows());
    const std::wstring folder = IncludeTrailingBackslashW(list.FolderPath());
    bool currentGone = false;
    {
        // The list's change events wait until the rows and the selection agree again.
        list.BeginUpdate();
        const TScopeExit endUpdate([&] { list.EndUpdate(); });
        for (const TRowId id : rows) {
            const TVirtualItem* row = list.FindRow(id);
            if (row == nullptr) {
                continue;
            }
            currentGone = currentGone || id == state.LastSelected ||
                          (row->Data && folder + row->Data->FileName == state.CurrentFilePath);
            const int index = list.IndexOfId(id);
            if (index >= 0) {
                list.Delete(index);
            }
        }
        // The model removes rows from both lists; the filter then runs again over what is left.
        if (parts_.Filter != nullptr) {
            parts_.Filter->Reapply();
        }
        view.SetItemCount(list.Count());
        view.Redraw(0, std::max(list.Count() - 1, 0));
        const TSelectionPlaces places = list.PlacesOf(saved);
        view.SetSelection(places.Selected, places.Focused, false);
    }
    if (currentGone) {
        state.LastSelected = NoRow;
        if (parts_.Selection != nullptr) {
            parts_.Selection->SelectListFile(-1);
        }
        parts_.Window.UpdateMainCaption();
    }
}

void TFileCommands::FolderListViewMouseDown(TMouseButton button, int x, int y) {
    dragArmed_ = button == TMouseButton::Left;
    pressPoint_ = POINT{x, y};
}

void TFileCommands::ListMouseMove(TShiftState shift, int x, int y) {
    if (!dragArmed_) {
        return;
    }
    dragArmed_ = false;
    // The selected row is read here, not at the press: the list itself selects the pressed row only after the
    // press has been reported, so a first press on a file row would otherwise find no file row selected.
    const TVirtualList& list = parts_.State.List;
    const int index = parts_.Window.FolderListView().ItemIndex();
    const bool fileRow = index >= list.FileRowStart() && index < list.Count();
    if (fileRow && shift == TShiftState::Left && (x != pressPoint_.x || y != pressPoint_.y)) {
        DragSelectedFiles();
    }
}

void TFileCommands::DragSelectedFiles() {
    const std::vector<std::wstring> paths = SelectedFilePaths();
    if (paths.empty()) {
        return;
    }
    // Drag and drop needs OLE on this thread; a second initialisation only counts.
    const HRESULT ole = OleInitialize(nullptr);
    const auto data = TComPtr<THDropDataObject>::Adopt(new THDropDataObject(POINT{0, 0}, true));
    for (const std::wstring& path : paths) {
        data->Add(path);
    }
    const auto source = TComPtr<TFileDropSource>::Adopt(new TFileDropSource);
    DWORD effect = DROPEFFECT_NONE;
    HRESULT result = S_OK;
    {
        // The drag serves messages meanwhile; what a close or the helper asks for waits for its end, as for a pass.
        const TBusyScope busy(parts_.State);
        result = DoDragDrop(data.Get(), source.Get(), DROPEFFECT_COPY, &effect);
    }
    if (SUCCEEDED(ole)) {
        OleUninitialize();
    }
    if (result != DRAGDROP_S_DROP && result != DRAGDROP_S_CANCEL) {
        ShowMessage(result == E_OUTOFMEMORY ? L"Out of memory" : L"Something bad happened");
    }
}
