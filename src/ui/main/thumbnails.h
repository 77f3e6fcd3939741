#pragma once

#include <windows.h>

#include <string>

struct TMainParts;

// The list's views (list, diagram thumbnails, rendered thumbnails) and the thumbnails' painting from the model's
// cached pictures.
class TThumbnails {
public:
    explicit TThumbnails(TMainParts& parts);
    void SetViewStyle(int view);
    void RebuildThumbImageList();

private:
    TMainParts& parts_;
};
