#include "ui/main/list_passes.h"

#include "ui/main/main_state.h"

TListPasses::TListPasses(TMainParts& parts) : parts_(parts) {}

bool TListPasses::ParseItemHeader(TVirtualItem& /*row*/, const std::wstring& /*folder*/) {
    return false;
}

void TListPasses::FillFileList(const ITEMIDLIST* /*folder*/) {}
void TListPasses::UpdateCaptionWidth(bool /*threaded*/, bool /*progress*/) {}
void TListPasses::SortFileList(int /*state*/) {}
void TListPasses::ShowProcessing(int /*mode*/, int /*position*/) {}
void TListPasses::HideProcessing() {}
void TListPasses::InitProgress(int /*count*/) {}
void TListPasses::StepProgress(int /*position*/) {}
