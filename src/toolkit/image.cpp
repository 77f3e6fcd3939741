#include "toolkit/image.h"

#include <algorithm>

void TImage::SetPicture(TDibSurface picture) {
    picture_ = std::move(picture);
    Invalidate();
}

void TImage::SetIcon(TIconHandle icon) {
    icon_ = std::move(icon);
    Invalidate();
}

RECT TImage::Destination(int width, int height) const {
    int w = width;
    int h = height;
    if (Stretch && width > 0 && height > 0) {
        w = Width();
        h = Height();
        if (Proportional) {
            const double scale = std::min(static_cast<double>(Width()) / width, static_cast<double>(Height()) / height);
            w = static_cast<int>(width * scale);
            h = static_cast<int>(height * scale);
        }
    }
    const int left = Center ? (Width() - w) / 2 : 0;
    const int top = Center ? (Height() - h) / 2 : 0;
    return {left, top, left + w, top + h};
}

void TImage::Paint(HDC dc) {
    if (picture_) {
        const RECT to = Destination(picture_.Width(), picture_.Height());
        SetStretchBltMode(dc, HALFTONE);
        StretchBlt(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, picture_.Dc(), 0, 0, picture_.Width(),
                   picture_.Height(), SRCCOPY);
    } else if (icon_) {
        ICONINFO info{};
        int width = 32;
        int height = 32;
        if (GetIconInfo(icon_.Get(), &info)) {
            BITMAP bitmap{};
            GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
            width = bitmap.bmWidth;
            height = info.hbmColor != nullptr ? bitmap.bmHeight : bitmap.bmHeight / 2;
            const TBitmap color(info.hbmColor);
            const TBitmap mask(info.hbmMask);
        }
        const RECT to = Destination(width, height);
        DrawIconEx(dc, to.left, to.top, icon_.Get(), to.right - to.left, to.bottom - to.top, 0, nullptr, DI_NORMAL);
    }
}
