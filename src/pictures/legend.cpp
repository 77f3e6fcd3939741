/*
 * Draws the legend around a polar diagram straight onto the caller's DC, reading its sizes,
 * switches and record from the diagram state. A layout derived from the label font's height gives
 * the row positions; the value lines are collected first and then drawn one by one, each moving
 * the layout's top down a step. Icons come from a bitmap strip or from metafile resources, both
 * made on first use and shared by the threads of the process under two separate locks. A metafile
 * icon that can't be loaded throws out of the drawing, while a missing strip just leaves its icons
 * out.
 */
#include "pictures/legend.h"

#include "core/flux.h"
#include "core/number_text.h"
#include "core/text_codes.h"
#include "pictures/compute/beam_shape.h"
#include "pictures/compute/legend_text.h"
#include "toolkit/gdi_handles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

// Gives THandle a closing function with no result; DestroyIcon itself returns a BOOL.
inline void DestroyIconHandle(HICON icon) {
    DestroyIcon(icon);
}
using TIcon = THandle<HICON, DestroyIconHandle>;

// A placeable metafile starts with this key and a header of 22 bytes before the metafile itself.
constexpr std::uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr std::size_t PlaceableHeaderSize = 22;

void Text(HDC dc, int x, int y, const std::string& text) {
    const std::wstring wide = AnsiToWide(text);
    TextOutW(dc, x, y, wide.c_str(), static_cast<int>(wide.size()));
}

// The layout of the column of lines, from the label font's height.
struct TLegendLayout {
    int LineBox, Left, Step, IconLift, TextLeft, Top;
};

// The label height is negative, as a character height in pixels, so the negative factors make the
// step positive, down the page. A height of -12 gives (36 - 1) / 2 = 17 pixels with icons and (72
// - 2) / 5 = 14 without.
TLegendLayout Layout(const TDiagramState& state, bool withIcons) {
    const int h = state.LabelHeight;
    const std::uint32_t fontHeight = static_cast<std::uint32_t>(std::abs(state.Options->FontHeight));
    TLegendLayout layout{};
    // 17 pixels scaled by the label height over the option's font height: equal heights of 12 give
    // 17, and a label height of 48 against 12 gives 68, both before the text offset is taken off.
    layout.LineBox =
        static_cast<int>(RoundDiv(static_cast<std::uint32_t>(17 * std::abs(h)), fontHeight)) - LegendTextOffset.load();
    layout.Left = (state.Margin + 1) / 2;
    layout.Step = withIcons ? (-3 * h - 1) / 2 : (-6 * h - 2) / 5;
    layout.IconLift = Scaled(withIcons ? 2 : 5, state.Scale);
    layout.TextLeft = withIcons ? layout.LineBox + Scaled(2, state.Scale) : Scaled(5, state.Scale);
    layout.Top = withIcons ? layout.Left + Scaled(2, state.Scale) : layout.Left;
    return layout;
}

// One row of the column. Prefix is used only beside an icon and Label only without icons; Suffix
// is used in both. IconId is a borrowed pointer, so the text behind it must live until the row is
// drawn.
struct TLegendLine {
    const char* IconId;
    int Cell;
    std::string Value;
    std::string Label;
    std::string Prefix = " ";
    std::string Suffix;
    int Shift = 0;
};

// Draws at the layout's current top and then moves it on, so rows must be drawn in their order.
// The line's Shift moves the icon alone; the text stays in its column.
void DrawLegendLine(const TDiagramState& state, TLegendLayout& layout, bool withIcons, const TLegendLine& line) {
    if (withIcons) {
        DrawLegendIcon(state.Dc, line.IconId, line.Cell, layout.Left + line.Shift, layout.Top - layout.IconLift,
                       layout.LineBox, state.Options->HQIcons);
        Text(state.Dc, layout.TextLeft, layout.Top, line.Prefix + line.Value + line.Suffix);
    } else {
        Text(state.Dc, layout.TextLeft, layout.Top, line.Label + line.Value + line.Suffix);
    }
    layout.Top += layout.Step;
}

std::string Whole(double value) {
    return RoundToStr(0, false, value);
}

// The value lines in the order of the column, each only when its switch is on.
std::vector<TLegendLine> ValueLines(const TDiagramState& state) {
    const tIES& ies = *state.Ies;
    const TQuickDrawOptions& options = *state.Options;
    std::vector<TLegendLine> lines;
    if (options.ShowLamp) {
        // The lamp count multiplies the lumens only for absolute values and only when it is
        // positive; otherwise the figure is that of one lamp.
        const double lamps = options.AbsValues && ies.Lamps > 0 ? ies.Lamps : 1;
        const double flux = CalcLuminousFlux(ies, options.AbsValues, false);
        lines.push_back({"08", 7, LampText("", options.FluxState, lamps * ies.Lumens, flux), "Lamp="});
    }
    if (options.ShowMaxCd) {
        lines.push_back(
            {"07", 6, MaxIntensityText(state.Imax * state.Factor, ies.Lumens > 0 && !options.AbsValues), "Max="});
    }
    if (options.ShowPower) {
        lines.push_back({"10", 11, std::to_string(ies.Watts), PowerLabel(ies), PowerPrefix(ies), " W"});
    }
    if (options.ShowMult) {
        lines.push_back({"06", 5, RoundToStr(1, false, ies.CandelaMult), "Multiplier="});
    }
    if (options.ShowDegr) {
        const int plane = state.PlaneIndex;
        // A plane index outside the record's angles shows 0 degrees instead of reading past the
        // list.
        const double angle = plane >= 0 && plane < static_cast<int>(ies.HAngles.size())
                                 ? ies.HAngles[static_cast<std::size_t>(plane)]
                                 : 0;
        lines.push_back({"04", 3, FloatToStr(angle, LocaleDecimalSeparator()), "Degree="});
    }
    if (options.ShowFWHM) {
        std::string value = Whole(BeamAngleFWHM(ies, state.Planes.A, state.Planes.B, false));
        // The second beam angle, from planes C and D, is added only when the first pair starts at
        // the zero plane and the record has more than one horizontal plane. Results of 35 and 60
        // read "35 (60)".
        if (options.Ortho && state.Planes.A == IndexOfZeroHPlane(ies) && ies.NumH != 1) {
            value += " (" + Whole(BeamAngleFWHM(ies, state.Planes.C, state.Planes.D, true)) + ")";
        }
        lines.push_back({"27", 8, value, "FWHM=", " ", "", -Scaled(1, state.Scale)});
    }
    // A record without a colour temperature gets no row, even with the switch on.
    if (options.ShowColorTemp && !ies.ColorTemp.empty()) {
        lines.push_back({"24", 26, ies.ColorTemp, "Color=", " ", " K"});
    }
    return lines;
}

// The strip and the metafile icons are the program's own resources, the same for every picture: each is made once
// per process, on its first use, and kept until the process ends. Drawings may run on several threads.
std::mutex iconsMade;
// Guards the selection of the shared strip; iconsMade guards the map of metafile icons.
std::mutex stripInUse;

// The static is set once, under the language's own guard for concurrent first calls. A failed load
// is kept too: later calls return the same null handle without another try.
HBITMAP IconStrip() {
    static const TBitmap strip(static_cast<HBITMAP>(
        LoadImageW(GetModuleHandleW(nullptr), L"BITMAPICONS", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    return strip.Get();
}

// When the name isn't found, its eleventh character becomes 0 and the search is repeated:
// "ICONS16_20125" falls back to "ICONS16_20025". The length test keeps that index inside the name.
TEnhMetafile LoadMetafileIcon(const std::wstring& name) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, name.c_str(), L"RCDATA");
    if (found == nullptr && name.size() > 10) {
        std::wstring other = name;
        other[10] = L'0';
        found = FindResourceW(module, other.c_str(), L"RCDATA");
    }
    const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* bytes = loaded ? static_cast<const std::uint8_t*>(LockResource(loaded)) : nullptr;
    const DWORD length = found ? SizeofResource(module, found) : 0;
    // Being longer than the header also covers the reads of the key, box and inch below and keeps
    // length - skip above zero.
    if (bytes == nullptr || length <= PlaceableHeaderSize) {
        throw std::runtime_error("missing icon");
    }
    std::uint32_t key = 0;
    std::memcpy(&key, bytes, sizeof key);
    const bool placeable = key == PlaceableKey;
    // The placeable header gives the picture's frame in its own units per inch; the conversion wants 0.01 mm.
    METAFILEPICT picture{MM_ANISOTROPIC, 0, 0, nullptr};
    if (placeable) {
        std::int16_t box[4];
        std::uint16_t inch = 0;
        // The box is left, top, right, bottom. A width of 500 units at 1000 per inch gives 500 *
        // 2540 / 1000 = 1270, or 12.7 mm. With an inch of 0 the extents stay 0 and no frame is
        // passed to the conversion.
        std::memcpy(box, bytes + 6, sizeof box);
        std::memcpy(&inch, bytes + 14, sizeof inch);
        if (inch != 0) {
            picture.xExt = (box[2] - box[0]) * 2540 / inch;
            picture.yExt = (box[3] - box[1]) * 2540 / inch;
        }
    }
    const std::size_t skip = placeable ? PlaceableHeaderSize : 0;
    TEnhMetafile metafile(SetWinMetaFileBits(static_cast<UINT>(length - skip), bytes + skip, nullptr,
                                             picture.xExt > 0 && picture.yExt > 0 ? &picture : nullptr));
    if (!metafile) {
        throw std::runtime_error("damaged icon");
    }
    return metafile;
}

// The icon of that name, made on its first use; a missing or damaged one throws each time it is asked for.
HENHMETAFILE MetafileIcon(const std::wstring& name) {
    static std::map<std::wstring, TEnhMetafile> icons;
    // Held through the load as well, so two threads asking for the same new name make it once.
    const std::lock_guard<std::mutex> lock(iconsMade);
    auto found = icons.find(name);
    if (found == icons.end()) {
        // If the load throws, nothing enters the map, which is why a later request tries again.
        found = icons.emplace(name, LoadMetafileIcon(name)).first;
    }
    // The handle stays valid after the lock is released: entries are never removed, and a map
    // doesn't move its elements when it grows.
    return found->second.Get();
}

} // namespace

bool NeedsWarningSign(const tIES& ies) {
    // The test for an empty list must come before front(); a type C record without horizontal
    // angles gets the sign.
    return !(ies.PhotType == 1 && !ies.HAngles.empty() && ies.HAngles.front() == 0);
}

// The top right corner is laid out from the right edge inwards, so the type sign comes before the
// warning sign. The bottom rows are placed from the picture's height, whatever the value lines
// have used.
void DrawLegend(const TDiagramState& state, bool withIcons) {
    const tIES& ies = *state.Ies;
    const TQuickDrawOptions& options = *state.Options;
    HDC dc = state.Dc;
    TLegendLayout layout = Layout(state, withIcons);
    const int lh = layout.LineBox;
    const int x0 = layout.Left;

    int right = state.Width - x0;
    if (options.ShowTypeCurveIcon) {
        if (withIcons) {
            // Ids and cells run against the type: type 1 takes icon "03" in cell 2, type 3 takes
            // "01" in cell 0. Values outside 1 to 3 are clamped first.
            const int type = std::clamp<int>(ies.PhotType, 1, 3);
            DrawLegendIcon(dc, "0" + std::to_string(4 - type), 3 - type, state.Width - x0 - lh, x0, lh,
                           options.HQIcons);
            right = state.Width - x0 - lh;
        } else {
            const std::string text = TypeText(ies.PhotType);
            right = state.Width - x0 - TextWidthA(dc, text);
            Text(dc, right, x0, text);
        }
    }
    if (options.ShowWarningIcon && NeedsWarningSign(ies)) {
        // With icons the sign moves left by only 0.6 of its size and so covers part of the type
        // icon: at 17 pixels it moves 10 and overlaps by 7.
        const int x = withIcons ? right - static_cast<int>(std::nearbyint(0.6 * lh)) : right - lh;
        if (options.HQIcons) {
            DrawMetafileIcon(dc, L"ICONS16_20125", x, x0, lh);
        } else {
            DrawSystemIcon(dc, MAKEINTRESOURCEW(32515), x, x0, lh);
        }
    }
    for (const TLegendLine& line : ValueLines(state)) {
        DrawLegendLine(state, layout, withIcons, line);
    }
    if (options.ShowNLamps && withIcons) {
        const int top = state.Height - 2 * layout.Step;
        // Up to four lamps get an icon each, and a count below 1 still gets one. Six lamps give
        // one icon and the text "x6".
        const int icons = ies.Lamps <= 4 ? std::max<int>(ies.Lamps, 1) : 1;
        for (int i = 0; i < icons; ++i) {
            DrawLegendIcon(dc, "05", 4, x0 + i * lh, top - layout.IconLift, lh, options.HQIcons);
        }
        if (ies.Lamps > 4) {
            Text(dc, layout.TextLeft, top, "x" + std::to_string(ies.Lamps));
        }
    }
    if (options.ShowGeometry) {
        // Overwrites the top left behind by the value lines, which must be drawn by now. The shape
        // takes the last step of the height, below the lamp icons.
        layout.Top = state.Height - layout.Step;
        const TIESDims dims = LuminousShapeInfo(ies.Units, ies.Width, ies.Length, ies.Height);
        // The row borrows its icon id from dims, which outlives this call.
        DrawLegendLine(state, layout, withIcons,
                       {dims.IconId.c_str(), dims.IconNumber, dims.DimensionText, dims.ShapeName + " "});
    }
    if (options.ShowRotAxisIcon && state.Mode != dmPrint) {
        const int type = std::clamp<int>(ies.PhotType, 1, 3);
        const std::string id = "1" + std::to_string(type);
        // Type 2 puts the axis sign at the left edge, centred on Cy; the other types put it at the
        // top, centred on Cx.
        if (type == 2) {
            DrawLegendIcon(dc, id, type + 11, state.Margin / 2, state.Cy - lh / 2, lh, options.HQIcons);
        } else {
            DrawLegendIcon(dc, id, type + 11, state.Cx - lh / 2, state.Margin / 2, lh, options.HQIcons);
        }
    }
}

void DrawLegendIcon(HDC dc, const std::string& iconId, int cell, int x, int y, int size, bool highQuality) {
    if (highQuality) {
        DrawMetafileIcon(dc, L"ICONS16_201" + AnsiToWide(iconId), x, y, size);
    } else {
        DrawStripIcon(dc, cell, x, y, size);
    }
}

// Each cell is 16 pixels wide, with the picture in the strip's upper half and its mask in the
// lower, so cell 7 starts at x = 112.
void DrawStripIcon(HDC dc, int cell, int x, int y, int size) {
    const HBITMAP strip = IconStrip();
    const TMemoryDC source(CreateCompatibleDC(dc));
    if (strip == nullptr || !source) {
        return;
    }
    // A bitmap is selected into one DC at a time.
    const std::lock_guard<std::mutex> lock(stripInUse);
    // Declared after the DC and the lock, so it is destroyed first, while both still hold.
    const TSelect selected(source.Get(), strip);
    const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    // The mask must go first: AND keeps the target where the mask is white and blackens it where
    // it is black. XOR then puts the picture into the black part and leaves the rest alone where
    // the picture is black.
    StretchBlt(dc, x, y, size, size, source.Get(), 16 * cell, 16, 16, 16, SRCAND);
    StretchBlt(dc, x, y, size, size, source.Get(), 16 * cell, 0, 16, 16, SRCINVERT);
    // The DC is the caller's, so its stretch mode is put back.
    SetStretchBltMode(dc, oldMode);
}

void DrawMetafileIcon(HDC dc, const std::wstring& name, int x, int y, int size) {
    const HENHMETAFILE metafile = MetafileIcon(name);
    const RECT frame{x, y, x + size, y + size};
    PlayEnhMetaFile(dc, metafile, &frame);
}

void DrawSystemIcon(HDC dc, LPCWSTR icon, int x, int y, int size) {
    const TIcon loaded(static_cast<HICON>(LoadImageW(nullptr, icon, IMAGE_ICON, size, size, 0)));
    if (loaded) {
        DrawIconEx(dc, x, y, loaded.Get(), size, size, 0, nullptr, DI_NORMAL);
    }
}
