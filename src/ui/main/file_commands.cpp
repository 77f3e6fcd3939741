#include "ui/main/file_commands.h"

#include "ui/main/main_state.h"

TFileCommands::TFileCommands(TMainParts& parts) : parts_(parts) {}

void TFileCommands::OpenClick() {}

void TFileCommands::OpenNotepadClick() {}

void TFileCommands::OpenFolderClick() {}

void TFileCommands::ExploreClick() {}

void TFileCommands::DeleteClick() {}
