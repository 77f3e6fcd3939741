#pragma once

#include <windows.h>

#include <commctrl.h>

#include "core/win/handle.h"

// Owners of GDI resources, each giving its resource back the one way that the system wants.

inline void DeleteGdiObject(HGDIOBJ object) {
    DeleteObject(object);
}

inline void DeleteMemoryDC(HDC dc) {
    DeleteDC(dc);
}

inline void DeleteEnhMetafile(HENHMETAFILE metafile) {
    DeleteEnhMetaFile(metafile);
}

using TPen = THandle<HPEN, DeleteGdiObject>;
using TBrush = THandle<HBRUSH, DeleteGdiObject>;
using TFont = THandle<HFONT, DeleteGdiObject>;
using TBitmap = THandle<HBITMAP, DeleteGdiObject>;
using TRegion = THandle<HRGN, DeleteGdiObject>;
using TMemoryDC = THandle<HDC, DeleteMemoryDC>;
using TEnhMetafile = THandle<HENHMETAFILE, DeleteEnhMetafile>;

inline void DestroyIconHandle(HICON icon) {
    DestroyIcon(icon);
}

inline void DestroyImageList(HIMAGELIST list) {
    ImageList_Destroy(list);
}

// Icons and image lists are the window manager's, but they are owned the same way.
using TIconHandle = THandle<HICON, DestroyIconHandle>;
using TImageListHandle = THandle<HIMAGELIST, DestroyImageList>;

inline void DestroyWindowHandle(HWND window) {
    DestroyWindow(window);
}

// A helper window that no control wraps, such as a tool tip of a control's own.
using TWindowHandle = THandle<HWND, DestroyWindowHandle>;

// A window's DC goes back to that window, so the handle carries both.
struct TWindowDCValue {
    HWND Window = nullptr;
    HDC Dc = nullptr;

    explicit operator bool() const { return Dc != nullptr; }
    bool operator==(const TWindowDCValue&) const = default;
};

inline void ReleaseWindowDC(TWindowDCValue value) {
    ReleaseDC(value.Window, value.Dc);
}

using TWindowDC = THandle<TWindowDCValue, ReleaseWindowDC>;

// The DC of a window's client area; a null window gives the screen's.
inline TWindowDC ClientDC(HWND window) {
    return TWindowDC({window, GetDC(window)});
}

inline TPen SolidPen(int width, COLORREF color) {
    return TPen(CreatePen(PS_SOLID, width, color));
}

inline TBrush SolidBrush(COLORREF color) {
    return TBrush(CreateSolidBrush(color));
}

inline TFont MakeFont(const LOGFONTW& description) {
    return TFont(CreateFontIndirectW(&description));
}

inline TRegion RectRegion(const RECT& rect) {
    return TRegion(CreateRectRgnIndirect(&rect));
}

// Selects a pen, brush, font or bitmap into a DC and puts the earlier one back at the end of the scope, so that no
// object is deleted while selected. Regions are not selected but copied into the clip: see TSelectClip.
class [[nodiscard]] TSelect {
public:
    TSelect(HDC dc, HGDIOBJ object) : dc_(dc), earlier_(SelectObject(dc, object)) {}
    template <typename T, auto Close>
    TSelect(HDC dc, const THandle<T, Close>& object) : TSelect(dc, object.Get()) {}
    // A temporary would be deleted while still selected.
    template <typename T, auto Close>
    TSelect(HDC dc, THandle<T, Close>&& object) = delete;
    TSelect(HDC dc, HRGN region) = delete;
    TSelect(HDC dc, const TRegion& region) = delete;
    ~TSelect() {
        if (earlier_ != nullptr && earlier_ != HGDI_ERROR) {
            SelectObject(dc_, earlier_);
        }
    }
    TSelect(const TSelect&) = delete;
    TSelect& operator=(const TSelect&) = delete;

private:
    HDC dc_;
    HGDIOBJ earlier_;
};

// Clips a DC to a region and puts the earlier clip (or none) back at the end of the scope. The DC keeps a copy, so
// the region may go before the guard does.
class [[nodiscard]] TSelectClip {
public:
    TSelectClip(HDC dc, HRGN region) : dc_(dc), earlier_(CreateRectRgn(0, 0, 0, 0)) {
        if (GetClipRgn(dc, earlier_.Get()) != 1) {
            earlier_.Reset();
        }
        SelectClipRgn(dc, region);
    }
    ~TSelectClip() { SelectClipRgn(dc_, earlier_.Get()); }
    TSelectClip(const TSelectClip&) = delete;
    TSelectClip& operator=(const TSelectClip&) = delete;

private:
    HDC dc_;
    TRegion earlier_;
};

// A memory DC with a font selected, for measuring text as a control with that font draws it, on any thread.
class [[nodiscard]] TFontDC {
public:
    explicit TFontDC(HFONT font) : dc_(CreateCompatibleDC(nullptr)), old_(SelectObject(dc_.Get(), font)) {}
    ~TFontDC() { SelectObject(dc_.Get(), old_); }
    TFontDC(const TFontDC&) = delete;
    TFontDC& operator=(const TFontDC&) = delete;
    HDC Get() const { return dc_.Get(); }

private:
    TMemoryDC dc_;
    HGDIOBJ old_;
};
