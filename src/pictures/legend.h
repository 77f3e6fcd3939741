#pragma once

#include <windows.h>

#include "pictures/polar_diagram.h"

#include <string>

// The legend around the curves: value lines at the top left, type and warning signs at the top right, lamp icons
// and the opening's shape at the bottom, and the rotation axis. Drawn with the label font already selected.
void DrawLegend(const TDiagramState& state, bool withIcons);

// A legend icon: the metafile icon "ICONS16_201<id>" for high quality, else cell `cell` of the bitmap strip.
void DrawLegendIcon(HDC dc, const std::string& iconId, int cell, int x, int y, int size, bool highQuality);
void DrawStripIcon(HDC dc, int cell, int x, int y, int size);
void DrawMetafileIcon(HDC dc, const std::wstring& name, int x, int y, int size);
void DrawSystemIcon(HDC dc, LPCWSTR icon, int x, int y, int size);

// Whether a record earns the warning sign: anything but a type C table that starts at the 0-degree plane.
bool NeedsWarningSign(const tIES& ies);
