#include "ui/main/list_input.h"

#include "ui/main/main_state.h"

TListInput::TListInput(TMainParts& parts) : parts_(parts) {}

void TListInput::CopyFileNameClick() {}

void TListInput::ShowOptionsPanelClick() {}
