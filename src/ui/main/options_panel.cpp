#include "ui/main/options_panel.h"

#include "ui/main/main_state.h"

TOptionsPanel::TOptionsPanel(TMainParts& parts) : parts_(parts) {}
