/*
 * Paints the backdrop that a diagram is drawn over, each layer on top of the one before: fill and
 * frame, faint text, then circle, cross and spokes. Thumbnails get only the fill and the cross.
 * Pens and brushes are made up front and selected in short scopes, so one selection ends before
 * the next begins. An exception on the way is turned into the error code, leaving on the DC what
 * was already painted.
 */
#include "pictures/picture_background.h"

#include "core/program_title.h"
#include "pictures/compute/diagram_geometry.h"
#include "pictures/light_render.h"
#include "pictures/polar_diagram.h"
#include "toolkit/gdi_handles.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>
#include <string>

namespace {

// The lines of faint text: the program's title and the author word of its change line.
constexpr const wchar_t* FaintLines[] = {L"Candorix 3.6   ", L"Brimwald"};

// Measures with the font selected at the moment, so the text's own font must be selected first.
// The size starts at zero, which is the width returned if the measuring fails.
int WidthOf(HDC dc, const wchar_t* text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
    return size.cx;
}

void DrawFaintText(HDC dc, int width, int height, bool centred, bool large, int fontHeight, COLORREF backColor,
                   COLORREF frameColor) {
    const TFont font = MakeFont(MakeDiagramFont(fontHeight, false));
    const TPen pen = SolidPen(1, frameColor);
    const TSelect selectedFont(dc, font);
    const TSelect selectedPen(dc, pen);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ToggleLowBits(backColor));
    const int hh = height / 2;
    const auto put = [&](const wchar_t* text, int x, int y) { TextOutW(dc, x, y, text, lstrlenW(text)); };
    if (centred) {
        // The height enters with its sign. At -60 with large set, the first line starts at hh +
        // 120 and the second at hh - 60; at 1 without it, they start at hh - 1 and hh.
        put(FaintLines[0], (width - WidthOf(dc, FaintLines[0])) / 2, hh - (large ? 2 * fontHeight : fontHeight));
        put(FaintLines[1], (width - WidthOf(dc, FaintLines[1])) / 2, hh + (large ? fontHeight : 0));
    } else {
        put(FaintLines[0], width - WidthOf(dc, FaintLines[0]), height - 2 * fontHeight);
        put(FaintLines[1], width - WidthOf(dc, FaintLines[1]), height - 3 * fontHeight);
    }
}

} // namespace

COLORREF ToggleLowBits(COLORREF color) {
    // White becomes 254, 254, 254 and black 1, 1, 1; a second call restores the colour.
    return color ^ RGB(1, 1, 1);
}

int DrawPictureBackground(HDC dc, int width, int height, int fontHeight, bool thumbnail, bool largeCopy,
                          const TPictureScale& scale, COLORREF backColor, COLORREF frameColor, bool filled) {
    try {
        // A system colour is drawn as what it stands for.
        frameColor = ResolveColor(frameColor);
        const int hw = width / 2;
        const int hh = height / 2;
        // A tenth of the longer half: a 512 x 512 picture gives 25.6 before rounding.
        const int r = Nearest(0.1 * std::max(hw, hh));
        const TPen thin = SolidPen(1, frameColor);
        const TPen thick = SolidPen(2, frameColor);
        const TBrush brush = SolidBrush(backColor);
        {
            const TSelect selectedPen(dc, thin);
            const TSelect selectedBrush(dc, brush);
            SetBkColor(dc, backColor);
            // Without the fill there is no frame either, since one Rectangle call draws both.
            if (filled) {
                Rectangle(dc, 0, 0, width, height);
            }
        }
        if (!thumbnail) {
            if (largeCopy) {
                // Five times the font height, negated so that it counts as a character height.
                const int large = -Scaled(5 * std::abs(fontHeight), scale, 2);
                DrawFaintText(dc, width, height, true, true, large, backColor, frameColor);
            }
            DrawFaintText(dc, width, height, true, false, 1, backColor, frameColor);
            DrawFaintText(dc, width, height, false, false, Scaled(1, scale), backColor, frameColor);
        }
        // Without the hollow brush the ellipse would fill its inside and cover the centred text.
        const TSelect hollow(dc, GetStockObject(NULL_BRUSH));
        if (!thumbnail) {
            const TSelect selectedPen(dc, thin);
            Ellipse(dc, hw - r, hh - r, hw + r, hh + r);
        }
        {
            const TSelect selectedPen(dc, thick);
            MoveToEx(dc, 0, hh, nullptr);
            LineTo(dc, 2 * hw, hh);
            MoveToEx(dc, hw, 0, nullptr);
            LineTo(dc, hw, 2 * hh);
        }
        if (!thumbnail) {
            const TSelect selectedPen(dc, thin);
            for (int degrees = 0; degrees <= 360; degrees += 10) {
                // Spokes run from the circle to the ellipse inscribed in the picture, so outside a
                // square they aren't at true angles. At 400 x 200 with r = 20, the 30-degree spoke
                // goes from about (217, 110) to (373, 150).
                const double a = degrees * std::numbers::pi / 180;
                MoveToEx(dc, Nearest(std::cos(a) * r + hw), Nearest(std::sin(a) * r + hh), nullptr);
                LineTo(dc, Nearest(std::cos(a) * hw + hw), Nearest(std::sin(a) * hh + hh));
            }
        }
        return 0;
    } catch (const std::exception&) {
        return 1003;
    }
}
