#pragma once

#include <windows.h>

#include <string>

struct TMainParts;

// The context menu of the file list: which items show for the selection, and their captions and icons.
class TListMenu {
public:
    explicit TListMenu(TMainParts& parts);
    void UpdatePopupMenu();
    void Popup(int screenX, int screenY);

private:
    TMainParts& parts_;
};
