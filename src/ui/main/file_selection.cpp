#include "ui/main/file_selection.h"

#include "ui/main/main_state.h"

TFileSelection::TFileSelection(TMainParts& parts) : parts_(parts) {}

void TFileSelection::DoFolderListViewChange(int /*index*/) {}
void TFileSelection::SelectListFile(int /*index*/) {}

std::vector<std::wstring> PlaneLabels(const std::vector<double>& /*hAngles*/) {
    return {};
}
