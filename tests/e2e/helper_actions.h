#pragma once

#include <windows.h>

// What the test asks of the helper's stand-in, as the `dwData` of a WM_COPYDATA to its dialog; a file's path is the
// data, in UTF-16.
enum class THelperAction : ULONG_PTR {
    SendFile = 1,       // writes the path into the newest edit box and sends message 2003
    Hide,               // message 2005
    Show,               // message 2006
    Disconnect,         // message 2004, as when the user closes the helper
    Exit,               // ends the process with its windows, as a crash of 3ds Max does
    Destroy,            // destroys the first dialog and then ends
    ReconnectElsewhere, // makes a second dialog named by its own handle and sends message 2001 with that handle
    ReconnectToNothing, // sends message 2001 with the first dialog's handle, which names no helper
    Quit,               // destroys its dialogs and ends
};
