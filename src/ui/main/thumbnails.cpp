#include "ui/main/thumbnails.h"

#include "ui/main/main_state.h"

TThumbnails::TThumbnails(TMainParts& parts) : parts_(parts) {}

void TThumbnails::SetViewStyle(int /*view*/) {}

void TThumbnails::RebuildThumbImageList() {}
