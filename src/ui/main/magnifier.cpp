#include "ui/main/magnifier.h"

#include "ui/main/main_state.h"

TMagnifier::TMagnifier(TMainParts& parts) : parts_(parts) {}
