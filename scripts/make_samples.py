#!/usr/bin/env python3
"""Writes the invented photometric files of samples/.

Each distribution is a smooth formula. The script scales it so that its flux, integrated with the trapezoid rule
over the stored grid and its symmetry, comes out at the luminaire flux it states, and writes the files with CR LF
line ends. The same run always writes the same bytes.

Usage: make_samples.py [FOLDER]   (default: the samples folder beside this script's folder)
"""

import bisect
import math
import os
import sys

MANUFACTURER = "Halvern Lighting"
LABORATORY = "Halvern Lighting photometric laboratory"
ROOM_INDICES = (0.6, 0.8, 1.0, 1.25, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0)


# Numbers and lines


def steps(first, last, step):
    """The angles first, first + step, ... last."""
    count = round((last - first) / step)
    return [round(first + i * step, 6) for i in range(count + 1)]


def number(value, decimals=1):
    """A compact decimal: no trailing zeros, no point for whole numbers, never "-0"."""
    text = f"{value:.{decimals}f}"
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def rounded(rows, decimals=1):
    """The values as a reader will find them in the file."""
    return [[float(number(v, decimals)) for v in row] for row in rows]


def wrap(values, width=80):
    """Numbers separated by blanks, in lines of at most width characters."""
    lines, line = [], ""
    for value in values:
        if line and len(line) + 1 + len(value) > width:
            lines.append(line)
            line = value
        else:
            line = f"{line} {value}" if line else value
    lines.append(line)
    return lines


def write(folder, name, lines):
    data = "".join(line + "\r\n" for line in lines).encode("ascii")
    with open(os.path.join(folder, name), "wb") as file:
        file.write(data)


# Geometry


def smoothstep(edge0, edge1, x):
    """0 below edge0, 1 above edge1, a smooth S between."""
    t = min(1.0, max(0.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def direction_c(gamma, c):
    """The unit vector of a type C direction: x towards C0, y towards C90, z up; gamma 0 is straight down."""
    g, h = math.radians(gamma), math.radians(c)
    return (math.sin(g) * math.cos(h), math.sin(g) * math.sin(h), -math.cos(g))


def angle_between(a, b):
    dot = sum(p * q for p, q in zip(a, b))
    return math.degrees(math.acos(max(-1.0, min(1.0, dot))))


def lobe(u, centre, width):
    """A round lobe of intensity about a direction, width the standard deviation in degrees."""
    alpha = angle_between(u, centre)
    return math.exp(-0.5 * (alpha / width) ** 2)


# Flux by the trapezoid rule: each cell of the grid takes the mean of its four corners times its exact solid angle.


def cell_flux_c(rows, gammas, planes, full_turn):
    """Type C flux of rows[plane][gamma] as (downward, upward) lumens.

    A single plane stands for a rotationally symmetric distribution. Otherwise the stored planes are integrated
    across their span and the result multiplied to a full turn: full_turn / span, so 4 for a quarter, 2 for a half.
    """
    down = up = 0.0
    if len(planes) == 1:
        pairs, widths = [(0, 0)], [full_turn]
    else:
        pairs = [(j, j + 1) for j in range(len(planes) - 1)]
        widths = [planes[j + 1] - planes[j] for j in range(len(planes) - 1)]
    span = sum(widths)
    for (j0, j1), width in zip(pairs, widths):
        for i in range(len(gammas) - 1):
            g0, g1 = math.radians(gammas[i]), math.radians(gammas[i + 1])
            mean = (rows[j0][i] + rows[j0][i + 1] + rows[j1][i] + rows[j1][i + 1]) / 4
            flux = mean * math.radians(width) * (math.cos(g0) - math.cos(g1))
            if gammas[i + 1] <= 90:
                down += flux
            else:
                up += flux
    factor = full_turn / span
    return down * factor, up * factor


def cell_flux_b(rows, verticals, horizontals):
    """Type B flux of rows[horizontal][vertical] as (below, above) the aiming plane, in lumens.

    The polar axis is the horizontal tilt axis: a cell between lateral angles h0 and h1 spans
    sin(h1) - sin(h0) times its width in tilt.
    """
    below = above = 0.0
    for j in range(len(horizontals) - 1):
        h0, h1 = math.radians(horizontals[j]), math.radians(horizontals[j + 1])
        for i in range(len(verticals) - 1):
            mean = (rows[j][i] + rows[j][i + 1] + rows[j + 1][i] + rows[j + 1][i + 1]) / 4
            flux = mean * math.radians(verticals[i + 1] - verticals[i]) * (math.sin(h1) - math.sin(h0))
            if verticals[i + 1] <= 0:
                below += flux
            else:
                above += flux
    return below, above


def scaled(rows, factor):
    return [[v * factor for v in row] for row in rows]


def report(name, lamp_flux, down, up, label="downward"):
    total = down + up
    line = f"{name}: {total:.1f} lm, {label} {100 * down / total:.2f} %"
    if lamp_flux:
        line += f", light output ratio {100 * total / lamp_flux:.2f} %"
    print(line)


# IES files


def ies_file(keywords, lamps, lumens, size, watts, photometric_type, verticals, horizontals, rows):
    lines = ["IESNA:LM-63-2002"]
    lines += [f"[{key}]{value}" for key, value in keywords]
    lines.append("TILT=NONE")
    width, length, height = size
    lines.append(" ".join([str(lamps), number(lumens), "1", str(len(verticals)), str(len(horizontals)),
                           str(photometric_type), "2", number(width, 3), number(length, 3), number(height, 3)]))
    lines.append(f"1 1 {number(watts)}")
    lines += wrap([number(a, 2) for a in verticals])
    lines += wrap([number(a, 2) for a in horizontals])
    for row in rows:
        lines += wrap([number(v) for v in row])
    return lines


def keywords(test, date, catalogue, luminaire, lamp_catalogue, lamp):
    return [("TEST", test), ("TESTLAB", LABORATORY), ("ISSUEDATE", date), ("MANUFAC", MANUFACTURER),
            ("LUMCAT", catalogue), ("LUMINAIRE", luminaire), ("LAMPCAT", lamp_catalogue), ("LAMP", lamp)]


def downlight(folder):
    """Recessed downlight in absolute photometry: the candela are the luminaire's own."""
    gammas = steps(0, 90, 2.5)
    flux = 1950.0

    def shape(gamma):
        g = math.radians(gamma)
        return math.cos(g) ** 1.6 * (1 - smoothstep(42, 66, gamma))

    rows = [[shape(g) for g in gammas]]
    down, up = cell_flux_c(rows, gammas, [0], 360)
    rows = rounded(scaled(rows, flux / (down + up)))
    report("downlight.ies", None, *cell_flux_c(rows, gammas, [0], 360))
    words = keywords("HLT-24-0317", "17-OCT-2024", "HL-DR150-19-830", "ORBA 150 recessed downlight, wide reflector",
                     "HLM-R19-830", "LED module, 3000 K, CRI 80")
    write(folder, "downlight.ies", ies_file(words, 1, -1, (-0.15, -0.15, 0), 17.5, 1, gammas, [0], rows))


def direct_indirect(folder):
    """Suspended linear luminaire, 60 % down and 40 % up, with a batwing across its length."""
    gammas = steps(0, 180, 5)
    planes = steps(0, 90, 15)
    lamp_flux = 2 * 2600.0
    flux = lamp_flux * 0.88

    def along(theta, cutoff):
        # The length of the luminaire runs along C0-C180: there the curve is close to a cosine.
        t = math.radians(theta)
        return math.cos(t) ** 1.25 * (1 - smoothstep(cutoff, 90, theta))

    def across(theta, peak, strength):
        t = math.radians(theta)
        return 0.6 * math.cos(t) + strength * math.sin(t) ** 2 * math.exp(-(((theta - peak) / 17) ** 2))

    def downward(gamma, c):
        if gamma >= 90:
            return 0.0
        w = math.sin(math.radians(c)) ** 2
        edge = 1 - smoothstep(72, 90, gamma)
        return ((1 - w) * 0.6 * along(gamma, 60) + w * across(gamma, 38, 0.85)) * edge

    def upward(gamma, c):
        if gamma < 90:
            return 0.0
        theta = 180 - gamma
        w = math.sin(math.radians(c)) ** 2
        return (1 - w) * 0.6 * along(theta, 70) + w * across(theta, 58, 1.1)

    down_rows = [[downward(g, c) for g in gammas] for c in planes]
    up_rows = [[upward(g, c) for g in gammas] for c in planes]
    # The upward lobe reaches the horizontal, so both parts feed the lowest upper and the highest lower cells:
    # solve for the two factors that give 60 % and 40 % of the flux exactly.
    d_down, d_up = cell_flux_c(down_rows, gammas, planes, 360)
    u_down, u_up = cell_flux_c(up_rows, gammas, planes, 360)
    want_down, want_up = 0.6 * flux, 0.4 * flux
    det = d_down * u_up - u_down * d_up
    a = (want_down * u_up - u_down * want_up) / det
    b = (d_down * want_up - want_down * d_up) / det
    rows = [[a * p + b * q for p, q in zip(dr, ur)] for dr, ur in zip(down_rows, up_rows)]
    rows = rounded(rows)
    report("direct_indirect.ies", lamp_flux, *cell_flux_c(rows, gammas, planes, 360))
    words = keywords("HLT-24-0552", "05-NOV-2024", "HL-LSD1200-2x26-840", "LINEA S 1200 suspended direct/indirect, "
                     "prismatic down, opal up", "HLM-L26-840", "2 x LED strip 2600 lm, 4000 K, CRI 80")
    write(folder, "direct_indirect.ies", ies_file(words, 2, 2600, (0.2, 1.2, 0.05), 41, 1, gammas, planes, rows))


def street_light(folder):
    """Road luminaire with full cutoff.

    The stored half C0..C180 is mirrored about the C0-C180 plane, so that plane runs across the road: C0 faces the
    street, C180 the houses, and the road runs along C90 and C270, where the two throw lobes point.
    """
    gammas = steps(0, 60, 5) + steps(62.5, 75, 2.5) + steps(80, 90, 5)
    planes = steps(0, 180, 10)
    lamp_flux = 8000.0
    flux = lamp_flux * 0.9
    throw = [direction_c(69, 72), direction_c(69, -72)]
    street = direction_c(52, 0)

    def shape(gamma, c):
        u = direction_c(gamma, c)
        s = math.sin(math.radians(gamma))
        base = math.cos(math.radians(gamma)) ** 0.8 * (1 + 0.35 * s * math.cos(math.radians(c)))
        house = 1 - 0.8 * ((1 - math.cos(math.radians(c))) / 2) ** 2 * s ** 1.5
        lobes = 2.4 * sum(lobe(u, t, 11) for t in throw) + 0.7 * lobe(u, street, 20)
        return (base + lobes) * house * (1 - smoothstep(70, 90, gamma))

    rows = [[shape(g, c) for g in gammas] for c in planes]
    down, up = cell_flux_c(rows, gammas, planes, 360)
    rows = rounded(scaled(rows, flux / (down + up)))
    report("street_light.ies", lamp_flux, *cell_flux_c(rows, gammas, planes, 360))
    words = keywords("HLT-25-0041", "22-JAN-2025", "HL-VIA-M-60-740", "VIA M road luminaire, full cutoff, medium throw",
                     "HLM-S80-740", "LED module 8000 lm, 4000 K, CRI 70")
    write(folder, "street_light.ies", ies_file(words, 1, 8000, (0.28, 0.62, 0.09), 60, 1, gammas, planes, rows))


def flood_type_b(folder):
    """Floodlight on a trunnion, in type B: twice as wide as it is tall."""
    angles = steps(-90, -25, 5) + steps(-20, 20, 2.5) + steps(25, 90, 5)
    lamp_flux = 20000.0
    flux = lamp_flux * 0.85

    def shape(h, v):
        x = math.cos(math.radians(h)) * math.cos(math.radians(v))
        beam = math.exp(-math.log(2) * ((h / 30) ** 2 + (v / 15) ** 2) ** 1.3)
        spill = 0.05 * math.exp(-math.log(2) * ((h / 55) ** 2 + ((v + 5) / 30) ** 2))
        return (beam + spill) * max(0.0, x) ** 0.3

    rows = [[shape(h, v) for v in angles] for h in angles]
    below, above = cell_flux_b(rows, angles, angles)
    rows = rounded(scaled(rows, flux / (below + above)))
    report("flood_type_b.ies", lamp_flux, *cell_flux_b(rows, angles, angles), label="below the aiming plane")
    words = keywords("HLT-25-0108", "03-MAR-2025", "HL-FL150-W-757", "ARENA 150 floodlight, wide beam 60 x 30 deg",
                     "HLM-F200-757", "LED module 20000 lm, 5700 K, CRI 70")
    write(folder, "flood_type_b.ies", ies_file(words, 1, 20000, (0.42, 0.34, 0.1), 150, 2, angles, angles, rows))


# EULUMDAT


def direct_ratios(rows, gammas, planes, total):
    """The share of the flux that falls straight onto the working plane, for each room index.

    The rooms are square with side 2k times the height of the luminaires above the working plane, and their ceiling
    is covered evenly with luminaires. A ray that leaves a luminaire with a horizontal offset (dx, dy) lands inside
    the room from a share (1 - |dx|/L)(1 - |dy|/L) of the ceiling, so each direction is weighted by that share.
    The stored quarter C0..C90 is read by bilinear interpolation on a finer grid and counted four times.
    """
    def cell(angles, angle):
        return min(len(angles) - 2, bisect.bisect_right(angles, angle) - 1)

    def value(gamma, c):
        j, i = cell(planes, c), cell(gammas, gamma)
        tc = (c - planes[j]) / (planes[j + 1] - planes[j])
        tg = (gamma - gammas[i]) / (gammas[i + 1] - gammas[i])
        low = rows[j][i] * (1 - tg) + rows[j][i + 1] * tg
        high = rows[j + 1][i] * (1 - tg) + rows[j + 1][i + 1] * tg
        return low * (1 - tc) + high * tc

    step_g, step_c = 0.5, 2.5
    samples = []
    for i in range(int(90 / step_g)):
        gamma = (i + 0.5) * step_g
        band = math.cos(math.radians(gamma - step_g / 2)) - math.cos(math.radians(gamma + step_g / 2))
        solid = 4 * math.radians(step_c) * band
        offset = math.tan(math.radians(gamma))
        for j in range(int(90 / step_c)):
            c = (j + 0.5) * step_c
            dx, dy = offset * math.cos(math.radians(c)), offset * math.sin(math.radians(c))
            samples.append((value(gamma, c) * solid, dx, dy))
    ratios = []
    for k in ROOM_INDICES:
        side = 2 * k
        direct = sum(f * max(0.0, 1 - dx / side) * max(0.0, 1 - dy / side) for f, dx, dy in samples)
        ratios.append(direct / total)
    return ratios


def panel(folder):
    """Recessed 600 x 600 LED panel with a microprismatic diffuser, intensities in cd per 1000 lm of lamp flux."""
    gammas = steps(0, 90, 5)
    planes = steps(0, 90, 15)
    lamp_flux = 3600
    lor = 0.9

    def shape(gamma, c):
        g, h = math.radians(gamma), math.radians(c)
        s = math.sin(g) ** 2
        # The prisms hold back more light towards the diagonals and a little more across C90 than across C0.
        ripple = 1 - 0.05 * s * math.cos(2 * h) - 0.06 * s * (1 - math.cos(4 * h)) / 2
        return math.cos(g) ** 1.35 * ripple * (1 - smoothstep(62, 90, gamma) * 0.85)

    rows = [[shape(g, c) for g in gammas] for c in planes]
    down, up = cell_flux_c(rows, gammas, planes, 360)
    rows = rounded(scaled(rows, 1000 * lor / (down + up)))
    down, up = cell_flux_c(rows, gammas, planes, 360)
    dff = 100 * down / (down + up)
    lorl = (down + up) / 10
    per_lamp_lumen = lamp_flux / 1000
    report("panel.ldt", lamp_flux, down * per_lamp_lumen, up * per_lamp_lumen)
    ratios = direct_ratios(rows, gammas, planes, down + up)
    print("panel.ldt: direct ratios " + " ".join(f"{r:.3f}" for r in ratios))

    lines = [MANUFACTURER, "3", "4", str(len(planes) * 4 - 4), "15", str(len(gammas)), "5", "HLT-24-0488",
             "QUADRA 600 recessed LED panel, microprismatic diffuser", "HL-QP600-36-840", "panel.ldt",
             "28.11.2024 / Halvern photometry", "597", "597", "11", "580", "580", "0", "0", "0", "0",
             f"{dff:.2f}", f"{lorl:.2f}", "1", "0", "1",
             "1", "LED module", str(lamp_flux), "4000", "80", "30"]
    lines += [f"{r:.3f}" for r in ratios]
    lines += [number(c) for c in steps(0, 345, 15)]
    lines += [number(g) for g in gammas]
    for row in rows:
        lines += [number(v) for v in row]
    write(folder, "panel.ldt", lines)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "samples")
    os.makedirs(folder, exist_ok=True)
    downlight(folder)
    direct_indirect(folder)
    street_light(folder)
    flood_type_b(folder)
    panel(folder)


if __name__ == "__main__":
    main()
