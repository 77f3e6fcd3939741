#pragma once

#include <windows.h>

#include <string>

struct TMainParts;

// The folder tree and the way through folders: building and refreshing the tree, its look options, its events,
// filling the list for a folder with its parent and folder rows, going to a path, and back and forward.
class TFolderNavigation {
public:
    // Wires the tree, the "Tree View" box, the parent-row options and the back, forward and refresh buttons.
    explicit TFolderNavigation(TMainParts& parts);

    // Builds the tree from the desktop; once, when the window is made.
    void BuildTree();
    // Rebuilds the tree keeping its state.
    void Refresh();
    // Opens the folder of a path and selects its file; false, with nothing changed, when neither exists.
    bool NavigateToPath(const std::wstring& path);
    // Opens the tree along a chain of captions, as the settings keep the last folder.
    void OpenCaptionChain(const std::wstring& chain);
    // Opens the folder of the selected parent or folder row.
    void OpenListFolderRow();
    void Back();
    void Forward();
    // Alt+Left and Alt+Right; the key is consumed either way.
    void HistoryKey(WORD& key);
    std::wstring ParentItemCaption() const;

private:
    TMainParts& parts_;
};
