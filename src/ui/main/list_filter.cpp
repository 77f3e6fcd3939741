#include "ui/main/list_filter.h"

#include "ui/main/main_state.h"

TListFilter::TListFilter(TMainParts& parts) : parts_(parts) {}

void TListFilter::ApplyFilter() {}
