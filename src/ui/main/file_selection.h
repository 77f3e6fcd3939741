#pragma once

#include "ui/file_list_model.h"

#include <memory>
#include <string>
#include <vector>

struct TMainParts;
class TListView;
class TTimer;

// The road of a file picked in the list: the row's file is read when it was not yet, its record becomes the current
// one, and the buttons, the plane slider, the diagram, the information panel and the captions follow it.
class TFileSelection {
public:
    // Wires the list's change event.
    explicit TFileSelection(TMainParts& parts);
    ~TFileSelection();
    TFileSelection(const TFileSelection&) = delete;
    TFileSelection& operator=(const TFileSelection&) = delete;

    // `index` is the changed row, or -1 when there is none; navigation calls it so to select RememberedName.
    void DoFolderListViewChange(int index);
    // Makes the row current, or clears the current file for a non-file row.
    void SelectListFile(int index);

private:
    // The list view's change event: a state change of the focused row while the model is idle.
    void FolderListViewChange(const TListView& sender, int index);
    void SelectRememberedName();
    // The scroll timer's one tick: the remembered row into view.
    void MyOnTimer(TTimer& timer);
    void ShowFileNameInTaskbar();

    TMainParts& parts_;
    // Scrolls a remembered row into view once, a moment after it was selected; it follows the row, not its place.
    std::unique_ptr<TTimer> scrollTimer_;
    TRowId scrollRow_ = NoRow;
};

// Each horizontal angle as the shortest text of its number.
std::vector<std::wstring> FillPlaneLabels(const std::vector<double>& hAngles);
