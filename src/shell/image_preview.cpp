#include "shell/image_preview.h"

#include <gdiplus.h>

#include <algorithm>
#include <cmath>

namespace {

namespace Gp = Gdiplus::DllExports;

void DisposeBitmap(Gdiplus::GpBitmap* bitmap) {
    Gp::GdipDisposeImage(bitmap);
}

void DeleteGraphics(Gdiplus::GpGraphics* graphics) {
    Gp::GdipDeleteGraphics(graphics);
}

void ShutdownGdiplus(ULONG_PTR token) {
    Gdiplus::GdiplusShutdown(token);
}

using TGpBitmap = THandle<Gdiplus::GpBitmap*, DisposeBitmap>;
using TGpGraphics = THandle<Gdiplus::GpGraphics*, DeleteGraphics>;
using TGdiplusSession = THandle<ULONG_PTR, ShutdownGdiplus>;

// The preview of the one open dialog. The picture is scaled into the off-screen bitmap once per change; paints only
// copy from it.
struct TPreviewState {
    TGdiplusSession Session;
    TGpBitmap Image;
    bool Loaded = false;
    TWindowDC Screen;
    TMemoryDC Memory;
    // What the memory DC held before ours, put back before ours go.
    HGDIOBJ FirstBitmap = nullptr;
    HGDIOBJ FirstBrush = nullptr;
    TBitmap OffScreen;
    int Width = 0;
    int Height = 0;
    TBrush Brush;
    TBitmap Checker;
    TGpGraphics PaneGraphics;
};

TPreviewState preview;

void RedrawImagePreview() {
    if (preview.Width == 0 || preview.Height == 0 || !preview.Memory) {
        return;
    }
    TBitmap fresh(CreateCompatibleBitmap(preview.Screen.Get().Dc, preview.Width, preview.Height));
    const HGDIOBJ earlier = SelectObject(preview.Memory.Get(), fresh.Get());
    if (preview.FirstBitmap == nullptr) {
        preview.FirstBitmap = earlier;
    }
    preview.OffScreen = std::move(fresh);
    PatBlt(preview.Memory.Get(), 0, 0, preview.Width, preview.Height, PATCOPY);
    TGpGraphics graphics;
    if (Gp::GdipCreateFromHDC(preview.Memory.Get(), graphics.Receive()) != Gdiplus::Ok) {
        return;
    }
    Gp::GdipSetInterpolationMode(graphics.Get(), Gdiplus::InterpolationModeLowQuality);
    UINT imageWidth = 0;
    UINT imageHeight = 0;
    Gp::GdipGetImageWidth(preview.Image.Get(), &imageWidth);
    Gp::GdipGetImageHeight(preview.Image.Get(), &imageHeight);
    TFitRect fit;
    if (FitImageRect(preview.Width, preview.Height, static_cast<int>(imageWidth), static_cast<int>(imageHeight), fit)) {
        Gp::GdipDrawImageRectI(graphics.Get(), preview.Image.Get(), fit.X, fit.Y, fit.Width, fit.Height);
    }
}

void PreviewInit(HWND pane) {
    preview = TPreviewState{};
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok) {
        preview.Session.Reset(token);
    }
    preview.Screen = ClientDC(nullptr);
    preview.Memory.Reset(CreateCompatibleDC(preview.Screen.Get().Dc));
    if (Gp::GdipCreateFromHWND(pane, preview.PaneGraphics.Receive()) == Gdiplus::Ok) {
        Gp::GdipSetInterpolationMode(preview.PaneGraphics.Get(), Gdiplus::InterpolationModeBilinear);
    }
    preview.Checker = MakeCheckerBitmap();
}

void PreviewDone() {
    preview.Image.Reset();
    preview.Loaded = false;
    preview.PaneGraphics.Reset();
    if (preview.Memory) {
        if (preview.FirstBitmap != nullptr) {
            SelectObject(preview.Memory.Get(), preview.FirstBitmap);
        }
        if (preview.FirstBrush != nullptr) {
            SelectObject(preview.Memory.Get(), preview.FirstBrush);
        }
    }
    preview.Memory.Reset();
    preview.Screen.Reset();
    preview.OffScreen.Reset();
    preview.Brush.Reset();
    preview.Checker.Reset();
    preview.Session.Reset();
    preview.Width = 0;
    preview.Height = 0;
}

void PreviewSize(int width, int height) {
    if (width < 2 || height < 2) {
        return;
    }
    preview.Width = width;
    preview.Height = height;
    if (preview.Loaded) {
        RedrawImagePreview();
    }
}

bool LoadPreviewImage(const std::wstring& path) {
    preview.Image.Reset();
    preview.Loaded = false;
    if (!preview.Session || path.empty()) {
        return false;
    }
    preview.Loaded =
        Gp::GdipCreateBitmapFromFile(path.c_str(), preview.Image.Receive()) == Gdiplus::Ok && preview.Image;
    if (preview.Loaded) {
        RedrawImagePreview();
    }
    return preview.Loaded;
}

void SetPreviewBackground(std::uint32_t background) {
    if (!preview.Memory) {
        return;
    }
    TBrush brush;
    if (background == BackgroundButtonFace) {
        brush = SolidBrush(GetSysColor(COLOR_BTNFACE));
    } else if (background == BackgroundChecker) {
        brush.Reset(CreatePatternBrush(preview.Checker.Get()));
    } else {
        brush = SolidBrush(static_cast<COLORREF>(background));
    }
    const HGDIOBJ earlier = SelectObject(preview.Memory.Get(), brush.Get());
    if (preview.FirstBrush == nullptr) {
        preview.FirstBrush = earlier;
    }
    preview.Brush = std::move(brush);
    if (preview.Loaded) {
        RedrawImagePreview();
    }
}

bool PaintPreview(const PAINTSTRUCT& paint) {
    if (!preview.Loaded || !preview.OffScreen) {
        return false;
    }
    RECT part{};
    const RECT whole{0, 0, preview.Width, preview.Height};
    if (IntersectRect(&part, &whole, &paint.rcPaint)) {
        BitBlt(paint.hdc, part.left, part.top, part.right - part.left, part.bottom - part.top, preview.Memory.Get(),
               part.left, part.top, SRCCOPY);
    }
    return true;
}

// Nothing to do on a folder change: the selection brings the next picture.
void PreviewFolder(const std::wstring& /*path*/) {}

} // namespace

bool FitImageRect(int areaWidth, int areaHeight, int imageWidth, int imageHeight, TFitRect& result) {
    result = {0, 0, imageWidth, imageHeight};
    if (imageWidth == 0 || imageHeight == 0) {
        return false;
    }
    const double rw = static_cast<double>(imageWidth) / areaWidth;
    const double rh = static_cast<double>(imageHeight) / areaHeight;
    if (rw <= 1 && rh <= 1) {
        result.X = (areaWidth - imageWidth) / 2;
        result.Y = (areaHeight - imageHeight) / 2;
    } else if (rh >= rw) {
        // std::lrint rounds halves to the even neighbour.
        result.Width = static_cast<int>(std::lrint(imageWidth / rh));
        result.Height = areaHeight;
        result.X = (areaWidth - result.Width) / 2;
        result.Y = 0;
    } else {
        result.Width = areaWidth;
        result.Height = static_cast<int>(std::lrint(imageHeight / rw));
        result.X = 0;
        result.Y = (areaHeight - result.Height) / 2;
    }
    return true;
}

TBitmap MakeCheckerBitmap() {
    const TWindowDC screen = ClientDC(nullptr);
    TBitmap bitmap(CreateCompatibleBitmap(screen.Get().Dc, 16, 16));
    const TMemoryDC dc(CreateCompatibleDC(screen.Get().Dc));
    const TSelect selected(dc.Get(), bitmap);
    const TBrush dark = SolidBrush(RGB(180, 180, 180));
    const TBrush light = SolidBrush(RGB(250, 250, 250));
    const RECT whole{0, 0, 16, 16};
    FillRect(dc.Get(), &whole, dark.Get());
    for (const RECT& cell : {RECT{0, 0, 8, 8}, RECT{8, 8, 16, 16}}) {
        FillRect(dc.Get(), &cell, light.Get());
    }
    return bitmap;
}

void SetPreviewCallbacks(TCustomDialogData& data) {
    data.OnInit = PreviewInit;
    data.OnDone = PreviewDone;
    data.OnSize = PreviewSize;
    data.OnLoad = LoadPreviewImage;
    data.OnBackground = SetPreviewBackground;
    data.OnPaint = PaintPreview;
    data.OnFolder = PreviewFolder;
}

void SetDialogColors(TCustomDialogData& data) {
    data.ColorText = GetSysColor(COLOR_BTNTEXT);
    data.ColorFace = GetSysColor(COLOR_BTNFACE);
    data.ColorShadow = GetSysColor(COLOR_BTNSHADOW);
    data.ColorWindow = GetSysColor(COLOR_WINDOW);
}
