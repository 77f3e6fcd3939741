#include "ui/main/folder_navigation.h"

#include "ui/main/main_state.h"

TFolderNavigation::TFolderNavigation(TMainParts& parts) : parts_(parts) {}

void TFolderNavigation::BuildTree() {}
void TFolderNavigation::Refresh() {}

bool TFolderNavigation::NavigateToPath(const std::wstring& /*path*/) {
    return false;
}

void TFolderNavigation::OpenCaptionChain(const std::wstring& /*chain*/) {}
void TFolderNavigation::OpenListFolderRow() {}
void TFolderNavigation::Back() {}
void TFolderNavigation::Forward() {}
void TFolderNavigation::HistoryKey(WORD& /*key*/) {}

std::wstring TFolderNavigation::ParentItemCaption() const {
    return L"..";
}
