#pragma once

#include <windows.h>

#include <string>

struct TMainParts;

// Commands on the listed files: open, open with Notepad, open the folder, explore, delete, and dragging them out.
class TFileCommands {
public:
    explicit TFileCommands(TMainParts& parts);
    void OpenClick();
    void OpenNotepadClick();
    void OpenFolderClick();
    void ExploreClick();
    void DeleteClick();

private:
    TMainParts& parts_;
};
