#pragma once

// The desktop: the main window and the message loop, with the exit code of its end.
int RunDesktop();
