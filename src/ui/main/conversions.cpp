#include "ui/main/conversions.h"

#include "ui/main/main_state.h"

TConversions::TConversions(TMainParts& parts) : parts_(parts) {}

void TConversions::ConvertToLdtClick() {}

void TConversions::ConvertToIesClick() {}

void TConversions::SaveAsTypeCClick() {}
