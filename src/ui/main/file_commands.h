#pragma once

#include <windows.h>

#include "toolkit/control.h"
#include "ui/file_list_model.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct TMainParts;

// A program to start and its parameters.
struct TShellCommand {
    std::wstring Program;
    std::wstring Parameters;
};

// Notepad by its full path in the system folder, with the file quoted; none for an empty path.
std::optional<TShellCommand> NotepadCommand(const std::wstring& path);

// Commands on the listed files: open, open with Notepad, open the folder, explore, delete, and dragging them out.
// Each acts on the listed rows' own paths, in the folder that the list shows, whatever the tree has moved to since.
class TFileCommands {
public:
    explicit TFileCommands(TMainParts& parts);
    void Open1Click();
    void OpenNotepad1Click();
    void Openfolder1Click();
    void Explore1Click();
    // With Shift held, the files are deleted for good instead of going to the recycle bin.
    void Delete1Click();

    // The list's mouse: a left press arms a drag, and a move with the bare left button starts it when the list then
    // has a file row selected.
    void FolderListViewMouseDown(TMouseButton button, int x, int y);
    void ListMouseMove(TShiftState shift, int x, int y);
    void DragSelectedFiles();

    // The full paths of the selected file rows, in list order.
    std::vector<std::wstring> SelectedFilePaths() const;
    // The folder that "Open folder" and "Explore" act on, with a trailing backslash.
    std::wstring SelectedFolderPath() const;

    // Shows a drag's failure; a message box unless replaced.
    std::function<void(const std::wstring& text)> ShowMessage;

private:
    std::vector<TRowId> SelectedFileRows() const;
    void DeleteListItems(const std::vector<TRowId>& rows);
    void ShellExecuteFolder(const wchar_t* verb);

    TMainParts& parts_;
    bool dragArmed_ = false;
    POINT pressPoint_{};
};
