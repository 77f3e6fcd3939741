#pragma once

#include <windows.h>

#include "toolkit/control.h"
#include "ui/file_list_model.h"

#include <string>

struct TMainParts;
class TTreeNode;
class TTreeView;
class TListView;

// The folder tree and the way through folders: building and refreshing the tree, its look options, its events,
// filling the list for a folder with its parent and folder rows, going to a path, and back and forward.
class TFolderNavigation {
public:
    // Wires the tree, the "Tree View" box, the parent-row options and the back, forward and refresh buttons.
    explicit TFolderNavigation(TMainParts& parts);

    // Builds the tree from the desktop; once, when the window is made.
    void ButtonCreateTreeClick();
    // Rebuilds the tree keeping its state.
    void ButtonRefreshClick();
    // The menu's "Refresh" (F5).
    void RefreshClick();
    // Opens the folder of a path and selects its file; false, with nothing changed, when neither exists.
    bool NavigateToPath(const std::wstring& path);
    // Opens the tree along a chain of captions, as the settings keep the last folder.
    void OpenCaptionChain(const std::wstring& chain);
    // Opens the folder of the selected parent or folder row.
    void OpenListFolderRow();
    void ButtonPrevClick();
    void ButtonNClick();
    // Alt+Left and Alt+Right; the key is consumed either way.
    void HistoryKey(WORD& key);
    std::wstring ParentItemCaption() const;

    // The style radios of the tree box and of the list box follow their check boxes.
    void SyncPresetRadios();

    // The tree's events, public so that the program can replay them.
    void FolderTreeViewChanging(TTreeNode* node, bool& allow);
    void FolderTreeViewChange(TTreeNode* node);
    void FolderTreeViewExpanding(TTreeNode* node, bool& allow);
    void FolderTreeViewCollapsing(TTreeNode* node, bool& allow);
    void FolderTreeViewKeyDown(WORD& key, TShiftState shift);
    void FolderTreeViewKeyUp(WORD& key, TShiftState shift);
    void TreeExit();

    // "Up to folder" and the parent row's caption style.
    void CheckBoxUpClick();
    void ComboBoxUpChange();

private:
    void UpdateTreeView();
    void OpenFolderNode(TTreeNode& node);
    void FillListForNode(TTreeNode& node);
    void ClearFileList();
    void StoreLeftFolder();
    void GoHistory();
    void ApplyPreset(bool lines, bool autoExpand, bool hotTrack);
    void ApplyTreeImages();
    void ApplyTreeStyle();
    void SyncFilter();
    bool Checked(const wchar_t* name) const;
    std::wstring ParentCaptionOf(const TTreeNode* node) const;
    TListSelection SaveListSelection() const;
    void RestoreListSelection(const TListSelection& selection);
    void SetListCount();

    TMainParts& parts_;
    TTreeView& tree_;
    TListView& list_;
    // Set while the tree is emptied and built again: its events then change nothing.
    bool rebuilding_ = false;
    // Set while a style radio sets its boxes, so that the radios are synchronised once, at the end.
    bool applyingPreset_ = false;
    // Counts the folders stored in the history, so that a move whose tree change was refused can be undone.
    int stores_ = 0;
};
