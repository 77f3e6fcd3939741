#include "ui/main/context_menu.h"

#include "ui/main/main_state.h"

TListMenu::TListMenu(TMainParts& parts) : parts_(parts) {}

void TListMenu::UpdatePopupMenu() {}

void TListMenu::Popup(int /*screenX*/, int /*screenY*/) {}
