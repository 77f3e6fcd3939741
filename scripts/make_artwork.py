#!/usr/bin/env python3
"""Regenerates the program's artwork from the SVG sources in resources/artwork/.

The sources are drawn in a small SVG subset: rect (with rx), circle, ellipse, line, polyline, polygon and path
with the commands M, L, H, V, A and Z (absolute and relative), painted with fill, stroke, stroke-width, fill-rule,
stroke-linecap, stroke-linejoin and opacity, optionally grouped with g. The legend icons and button glyphs have a
16 x 16 viewBox, the cursors 32 x 32; the program and file icons have one source per image size (16, 32 and 48);
the splash picture's viewBox is its size in pixels; the 3ds Max toolbar icons have one source per size (16 and 24).
The program name on the splash is drawn as strokes in its source, so that no font is needed.

From them the script writes:
  artwork/bitmap_icons.bmp   the legend strip: 30 cells of 16 x 16, images above masks, 8 bits per pixel
  artwork/icon_NN.wmf        28 placeable metafiles of the legend icons, for drawing at any size
  artwork/*.ico              the program and file icons, 16, 32 and 48 pixels with alpha
  artwork/splash.png         the splash picture, 8-bit RGBA
  artwork/crhand*.cur        the open and the closed hand, 32 x 32 with alpha, hot spot (8, 8)
  artwork/glyph_*.bmp        the main window's button glyphs, 16 x 16 at 24 bits
  artwork.rc                 the resource script that names them
  helper/toolbar_NNi.bmp     the 3ds Max helper's toolbar strips of nine icons, 16 and 24 pixels, 8 bits per pixel
  helper/toolbar_NNa.bmp     and their masks, grey levels with white where the icon shows
and a contact sheet (build/artwork/contact_sheet.png) with every cell at 1x and 4x, every metafile as read back
from its own records at 64 pixels, every icon on a light and a dark ground, the cursors, the glyphs and the
toolbar icons as read back from their strips.

Rasterising is done here, with exact horizontal and 16-fold vertical coverage, so that the result depends on no
other program. The icons keep that coverage as alpha. The strip has a one-bit mask, so a strip pixel is opaque
where the drawing covers at least half of it, and takes the one source colour that shows most in it: the strip
stays in the artwork's own palette, and outlines drawn on the pixel grid stay crisp. The toolbar strips keep the
coverage in their masks, and each image pixel takes the colour that shows most in it. The same run always writes
the same bytes.

Usage: make_artwork.py [--output FOLDER] [--sheet PNG | --no-sheet]
       (default: the resources folder and build/artwork/contact_sheet.png beside this script's folder)
"""

import argparse
import math
import os
import re
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCES = os.path.join(ROOT, "resources", "artwork")

# The legend icons by metafile id (icon_NN.wmf, resource ICONS16_201NN).
METAFILES = {
    1: "type_a", 2: "type_b", 3: "type_c", 4: "plane_angle", 5: "lamp", 6: "multiplier", 7: "max_intensity",
    8: "lamp_flux", 9: "point", 10: "power", 11: "axis_c", 12: "axis_b", 13: "axis_a", 14: "ellipse_length",
    15: "ellipse_width", 16: "rect", 17: "sphere", 18: "ellipsoid_length", 19: "ellipsoid_width", 20: "box",
    21: "cylinder_vertical", 22: "cylinder_width", 23: "cylinder_length", 24: "colour_temperature",
    25: "warning", 26: "unknown_opening", 27: "beam_width", 28: "circle",
}

# The strip cells; a cell that is not listed stays empty (transparent).
CELL_COUNT = 30
CELLS = {
    0: "type_a", 1: "type_b", 2: "type_c", 3: "plane_angle", 4: "lamp", 5: "multiplier", 6: "max_intensity",
    7: "lamp_flux", 8: "beam_width", 9: "point", 10: "unknown_opening", 11: "power", 12: "axis_c", 13: "axis_b", 14: "axis_a", 15: "circle",
    16: "ellipse_length", 17: "ellipse_width", 18: "rect", 19: "sphere", 20: "ellipsoid_length",
    21: "ellipsoid_width", 22: "box", 23: "cylinder_vertical", 24: "cylinder_width", 25: "cylinder_length",
    26: "colour_temperature", 27: "absolute", 28: "corner_warning",
}

# The icon groups, in the order the program counts them.
ICON_GROUPS = [
    "MAINICON", "Z0EXE1", "Z0EXE2", "Z1IES", "Z1LDT", "Z2IES", "Z2LDT", "Z3IES", "Z3LDT",
    "Z7IES_FLATWHITE", "Z7LDT_FLATWHITE", "Z8IES_LIGTHGREY", "Z8LDT_LIGTHGREY",
]
ICON_SIZES = (16, 32, 48)

CELL = 16
METAFILE_SCALE = 64  # logical units per source unit
METAFILE_INCH = 6144  # a 16-unit icon is a sixth of an inch, 16 pixels at 96 dots per inch
SUBSAMPLES = 16  # sample rows per pixel row
CURVE_SEGMENTS = 96  # segments of a whole ellipse when it is rasterised
CORNER_SEGMENTS = 8  # segments of a rounded corner


class ArtworkError(Exception):
    pass


# Reading the sources

TOKEN = re.compile(r"\s*(?:([MmLlHhVvZzAa])|([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?))\s*,?")
INHERITED = ("fill", "stroke", "stroke-width", "fill-rule", "stroke-linecap", "stroke-linejoin")
DEFAULTS = {"fill": "#000000", "stroke": "none", "stroke-width": "1", "fill-rule": "nonzero",
            "stroke-linecap": "butt", "stroke-linejoin": "miter"}


def colour(text, where):
    text = text.strip().lower()
    if text == "none":
        return None
    if re.fullmatch(r"#[0-9a-f]{6}", text):
        return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))
    if re.fullmatch(r"#[0-9a-f]{3}", text):
        return tuple(int(c, 16) * 17 for c in text[1:])
    raise ArtworkError(f"{where}: colour {text!r} is not #rgb, #rrggbb or none")


def numbers(text):
    return [float(v) for v in re.findall(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?", text)]


def path_subpaths(d, where):
    """The subpaths of a path's d attribute: a list of (points, closed)."""
    subpaths, points, closed = [], [], False
    x = y = 0.0
    start = (0.0, 0.0)
    command = None
    position = 0
    tokens = []
    while position < len(d):
        match = TOKEN.match(d, position)
        if not match or match.end() == position:
            if d[position:].strip():
                raise ArtworkError(f"{where}: cannot read path data at {d[position:position + 12]!r}")
            break
        position = match.end()
        tokens.append(match.group(1) or float(match.group(2)))

    def finish():
        nonlocal points, closed
        if len(points) > 1:
            subpaths.append((points, closed))
        points, closed = [], False

    index = 0
    while index < len(tokens):
        token = tokens[index]
        if isinstance(token, str):
            command = token
            index += 1
            if command in "Zz":
                if points:
                    closed = True
                    x, y = start
                    finish()
                continue
        elif command is None or command in "Zz":
            raise ArtworkError(f"{where}: a number without a command in path data")
        arity = 2 if command in "MmLl" else 7 if command in "Aa" else 1
        values = tokens[index:index + arity]
        if len(values) < arity or any(isinstance(v, str) for v in values):
            raise ArtworkError(f"{where}: command {command} is missing numbers")
        index += arity
        relative = command.islower()
        if command in "Mm":
            finish()
            x, y = (x + values[0], y + values[1]) if relative else (values[0], values[1])
            start = (x, y)
            points = [(x, y)]
            command = "l" if relative else "L"  # further pairs are line-tos
            continue
        if command in "Ll":
            x, y = (x + values[0], y + values[1]) if relative else (values[0], values[1])
        elif command in "Hh":
            x = x + values[0] if relative else values[0]
        elif command in "Vv":
            y = y + values[0] if relative else values[0]
        elif command in "Aa":
            rx, ry, rotation, large, sweep, ex, ey = values
            ex, ey = (x + ex, y + ey) if relative else (ex, ey)
            if not points:
                points = [start]
            points.extend(arc_points(x, y, rx, ry, rotation, large != 0, sweep != 0, ex, ey))
            x, y = ex, ey
            continue
        if not points:
            points = [start]
        points.append((x, y))
    finish()
    return subpaths


def arc_points(x0, y0, rx, ry, rotation, large, sweep, x1, y1):
    """The points after (x0, y0) along an elliptical arc of SVG path data, ending at (x1, y1)."""
    if (x0, y0) == (x1, y1):
        return []
    rx, ry = abs(rx), abs(ry)
    if rx == 0 or ry == 0:
        return [(x1, y1)]
    phi = math.radians(rotation)
    cos_phi, sin_phi = math.cos(phi), math.sin(phi)
    dx, dy = (x0 - x1) / 2, (y0 - y1) / 2
    px, py = cos_phi * dx + sin_phi * dy, -sin_phi * dx + cos_phi * dy
    grow = (px / rx) ** 2 + (py / ry) ** 2
    if grow > 1:  # radii too small for the end points are scaled up, as SVG asks
        rx, ry = rx * math.sqrt(grow), ry * math.sqrt(grow)
    numerator = rx * rx * ry * ry - rx * rx * py * py - ry * ry * px * px
    factor = math.sqrt(max(0.0, numerator / (rx * rx * py * py + ry * ry * px * px)))
    if large == sweep:
        factor = -factor
    cx_, cy_ = factor * rx * py / ry, -factor * ry * px / rx
    cx = cos_phi * cx_ - sin_phi * cy_ + (x0 + x1) / 2
    cy = sin_phi * cx_ + cos_phi * cy_ + (y0 + y1) / 2
    begin = math.atan2((py - cy_) / ry, (px - cx_) / rx)
    end = math.atan2((-py - cy_) / ry, (-px - cx_) / rx)
    turn = end - begin
    if sweep and turn < 0:
        turn += 2 * math.pi
    elif not sweep and turn > 0:
        turn -= 2 * math.pi
    segments = max(2, math.ceil(abs(turn) / (2 * math.pi) * CURVE_SEGMENTS))
    points = []
    for i in range(1, segments):
        angle = begin + turn * i / segments
        ex, ey = rx * math.cos(angle), ry * math.sin(angle)
        points.append((cx + cos_phi * ex - sin_phi * ey, cy + sin_phi * ex + cos_phi * ey))
    points.append((x1, y1))
    return points


class Shape:
    """One drawn element: its outline as subpaths, or as an ellipse or rectangle, and its paint."""

    def __init__(self, paint, subpaths=None, ellipse=None, rect=None):
        self.subpaths = subpaths or []
        self.ellipse = ellipse  # (cx, cy, rx, ry)
        self.rect = rect  # (x, y, width, height, corner radius)
        self.fill = paint["fill"]
        self.stroke = paint["stroke"]
        self.width = paint["stroke-width"]
        self.rule = paint["fill-rule"]
        self.cap = paint["stroke-linecap"]
        self.join = paint["stroke-linejoin"]
        self.opacity = paint["opacity"]

    def outline(self):
        """The shape as subpaths of points, curves flattened."""
        if self.ellipse:
            return [(ellipse_points(*self.ellipse, CURVE_SEGMENTS), True)]
        if self.rect:
            return [(rect_points(*self.rect), True)]
        return self.subpaths


def ellipse_points(cx, cy, rx, ry, segments):
    return [(cx + rx * math.cos(2 * math.pi * i / segments), cy + ry * math.sin(2 * math.pi * i / segments))
            for i in range(segments)]


def rect_points(x, y, width, height, radius):
    if radius <= 0:
        return [(x, y), (x + width, y), (x + width, y + height), (x, y + height)]
    radius = min(radius, width / 2, height / 2)
    points = []
    corners = ((x + width - radius, y + radius, -90), (x + width - radius, y + height - radius, 0),
               (x + radius, y + height - radius, 90), (x + radius, y + radius, 180))
    for cx, cy, begin in corners:
        for i in range(CORNER_SEGMENTS + 1):
            angle = math.radians(begin + 90 * i / CORNER_SEGMENTS)
            points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return points


class Drawing:
    def __init__(self, size, shapes, name, height=None):
        self.size = size  # the width
        self.height = height or size
        self.shapes = shapes
        self.name = name


def read_svg(path, sizes=(16, 32, 48)):
    """A drawing with a square viewBox of one of the sizes, or of any whole size when sizes is None."""
    where = os.path.relpath(path, ROOT)
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as error:
        raise ArtworkError(f"{where}: {error}") from None
    if root.tag.split("}")[-1] != "svg":
        raise ArtworkError(f"{where}: not an svg document")
    box = numbers(root.get("viewBox", ""))
    if sizes is None:
        if len(box) != 4 or box[0] or box[1] or min(box[2:]) < 1 or any(v != int(v) for v in box[2:]):
            raise ArtworkError(f"{where}: the viewBox must be 0 0 W H in whole units")
    elif len(box) != 4 or box[0] or box[1] or box[2] != box[3] or box[2] not in sizes:
        raise ArtworkError(f"{where}: the viewBox must be 0 0 N N with N {', '.join(map(str, sizes))}")
    shapes = []

    def walk(element, inherited):
        paint = dict(inherited)
        for name in INHERITED:
            if element.get(name) is not None:
                paint[name] = element.get(name)
        # Opacity is not inherited in SVG but multiplies down a group, which comes to the same.
        paint["opacity"] = inherited.get("opacity", 1.0) * float(element.get("opacity", 1))
        tag = element.tag.split("}")[-1]
        if tag in ("svg", "g"):
            for child in element:
                walk(child, paint)
            return
        if tag in ("title", "desc"):
            return
        here = f"{where}: <{tag}>"
        resolved = {
            "fill": colour(paint["fill"], here), "stroke": colour(paint["stroke"], here),
            "stroke-width": float(paint["stroke-width"]), "fill-rule": paint["fill-rule"],
            "stroke-linecap": paint["stroke-linecap"], "stroke-linejoin": paint["stroke-linejoin"],
            "opacity": paint["opacity"],
        }
        if not 0 <= resolved["opacity"] <= 1:
            raise ArtworkError(f"{here}: opacity must lie between 0 and 1")
        if resolved["fill-rule"] not in ("nonzero", "evenodd"):
            raise ArtworkError(f"{here}: fill-rule must be nonzero or evenodd")
        if resolved["stroke-linecap"] not in ("butt", "square", "round"):
            raise ArtworkError(f"{here}: stroke-linecap must be butt, square or round")
        if resolved["stroke-linejoin"] not in ("miter", "round", "bevel"):
            raise ArtworkError(f"{here}: stroke-linejoin must be miter, round or bevel")

        def number(name, default=None):
            value = element.get(name)
            if value is None:
                if default is None:
                    raise ArtworkError(f"{here}: needs {name}")
                return default
            return float(value)

        if tag == "rect":
            shapes.append(Shape(resolved, rect=(number("x", 0), number("y", 0), number("width"),
                                                number("height"), number("rx", number("ry", 0)))))
        elif tag == "circle":
            r = number("r")
            shapes.append(Shape(resolved, ellipse=(number("cx", 0), number("cy", 0), r, r)))
        elif tag == "ellipse":
            shapes.append(Shape(resolved, ellipse=(number("cx", 0), number("cy", 0), number("rx"),
                                                   number("ry"))))
        elif tag == "line":
            resolved["fill"] = None
            points = [(number("x1", 0), number("y1", 0)), (number("x2", 0), number("y2", 0))]
            shapes.append(Shape(resolved, subpaths=[(points, False)]))
        elif tag in ("polyline", "polygon"):
            values = numbers(element.get("points", ""))
            if len(values) < 4 or len(values) % 2:
                raise ArtworkError(f"{here}: points needs pairs of numbers")
            points = list(zip(values[0::2], values[1::2]))
            shapes.append(Shape(resolved, subpaths=[(points, tag == "polygon")]))
        elif tag == "path":
            shapes.append(Shape(resolved, subpaths=path_subpaths(element.get("d", ""), here)))
        else:
            raise ArtworkError(f"{here}: this element is not part of the artwork's SVG subset")

    walk(root, DEFAULTS)
    return Drawing(int(box[2]), shapes, os.path.splitext(os.path.basename(path))[0], int(box[3]))


# Geometry

def signed_area(points):
    return sum(points[i - 1][0] * points[i][1] - points[i][0] * points[i - 1][1] for i in range(len(points))) / 2


def positive(points):
    return points if signed_area(points) >= 0 else points[::-1]


def stroke_pieces(points, closed, width, cap, join):
    """The area that a stroke covers, as convex pieces of one orientation, to be filled with nonzero winding."""
    half = width / 2
    points = [p for i, p in enumerate(points) if i == 0 or p != points[i - 1]]
    if closed and len(points) > 1 and points[0] == points[-1]:
        points.pop()
    pieces = []
    if len(points) < 2:
        if len(points) == 1 and cap != "butt":
            x, y = points[0]
            pieces.append(disc(x, y, half) if cap == "round" else
                          [(x - half, y - half), (x + half, y - half), (x + half, y + half), (x - half, y + half)])
        return pieces
    count = len(points) if closed else len(points) - 1
    directions = []
    for i in range(count):
        (x0, y0), (x1, y1) = points[i], points[(i + 1) % len(points)]
        length = math.hypot(x1 - x0, y1 - y0)
        directions.append(((x1 - x0) / length, (y1 - y0) / length))
    for i in range(count):
        (x0, y0), (x1, y1) = points[i], points[(i + 1) % len(points)]
        dx, dy = directions[i]
        if not closed and cap == "square":
            if i == 0:
                x0, y0 = x0 - dx * half, y0 - dy * half
            if i == count - 1:
                x1, y1 = x1 + dx * half, y1 + dy * half
        nx, ny = -dy * half, dx * half
        pieces.append(positive([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]))
    vertices = range(len(points)) if closed else range(1, len(points) - 1)
    for v in vertices:
        d1, d2 = directions[v - 1], directions[v % count]
        px, py = points[v]
        cross = d1[0] * d2[1] - d1[1] * d2[0]
        dot = d1[0] * d2[0] + d1[1] * d2[1]
        if abs(cross) < 1e-9 and dot > 0:
            continue
        if join == "round":
            pieces.append(disc(px, py, half))
            continue
        side = -1 if cross > 0 else 1
        n1 = (-d1[1] * side, d1[0] * side)
        n2 = (-d2[1] * side, d2[0] * side)
        a = (px + n1[0] * half, py + n1[1] * half)
        b = (px + n2[0] * half, py + n2[1] * half)
        sum_length = math.hypot(n1[0] + n2[0], n1[1] + n2[1])
        if join == "miter" and sum_length > 1e-9 and 2 / sum_length <= 4:
            k = half * 2 / (sum_length * sum_length)
            m = (px + (n1[0] + n2[0]) * k, py + (n1[1] + n2[1]) * k)
            pieces.append(positive([(px, py), a, m, b]))
        else:
            pieces.append(positive([(px, py), a, b]))
    if not closed and cap == "round":
        pieces.append(disc(*points[0], half))
        pieces.append(disc(*points[-1], half))
    return pieces


def disc(x, y, r):
    return ellipse_points(x, y, r, r, 32)


def paint_operations(drawing):
    """The drawing as (colour, polygons, winding rule, opacity) operations, bottom first."""
    operations = []
    for shape in drawing.shapes:
        if shape.fill:
            polygons = [points for points, _ in shape.outline() if len(points) > 2]
            operations.append((shape.fill, polygons, shape.rule, shape.opacity))
        if shape.stroke and shape.width > 0:
            operations.append((shape.stroke, stroke_outline(shape), "nonzero", shape.opacity))
    return operations


def stroke_outline(shape):
    half = shape.width / 2
    if shape.ellipse:
        cx, cy, rx, ry = shape.ellipse
        outer = ellipse_points(cx, cy, rx + half, ry + half, CURVE_SEGMENTS)
        if rx <= half or ry <= half:
            return [outer]
        return [outer, ellipse_points(cx, cy, rx - half, ry - half, CURVE_SEGMENTS)[::-1]]
    pieces = []
    for points, closed in shape.outline():
        pieces.extend(stroke_pieces(points, closed, shape.width, shape.cap, shape.join))
    return pieces


# Rasterising

def coverage(polygons, rule, size, scale, height=None):
    """How much of each pixel of a size x height picture the polygons cover, 0 to 1, row by row."""
    height = height or size
    rows = [[] for _ in range(height * SUBSAMPLES)]
    last = height * SUBSAMPLES - 1
    for polygon in polygons:
        for i in range(len(polygon)):
            x0, y0 = polygon[i - 1]
            x1, y1 = polygon[i]
            x0, y0, x1, y1 = x0 * scale, y0 * scale, x1 * scale, y1 * scale
            if y0 == y1:
                continue
            direction = 1
            if y0 > y1:
                x0, y0, x1, y1 = x1, y1, x0, y0
                direction = -1
            first = max(0, math.ceil(y0 * SUBSAMPLES - 0.5))
            end = min(last, math.ceil(y1 * SUBSAMPLES - 0.5) - 1)
            slope = (x1 - x0) / (y1 - y0)
            for k in range(first, end + 1):
                rows[k].append((x0 + ((k + 0.5) / SUBSAMPLES - y0) * slope, direction))
    result = [0.0] * (size * height)
    share = 1 / SUBSAMPLES
    for k, crossings in enumerate(rows):
        if not crossings:
            continue
        crossings.sort()
        base = (k // SUBSAMPLES) * size
        winding = 0
        start = 0.0
        for x, direction in crossings:
            before = winding != 0 if rule == "nonzero" else winding & 1
            winding += direction
            after = winding != 0 if rule == "nonzero" else winding & 1
            if after and not before:
                start = x
            elif before and not after:
                a, b = max(start, 0.0), min(x, float(size))
                if b <= a:
                    continue
                ia, ib = int(a), int(b)
                if ia == ib:
                    result[base + ia] += (b - a) * share
                    continue
                result[base + ia] += (ia + 1 - a) * share
                for column in range(ia + 1, ib):
                    result[base + column] += share
                if ib < size:
                    result[base + ib] += (b - ib) * share
    return [min(1.0, value) for value in result]


class Picture:
    """A rendered drawing: straight RGBA, and for each pixel the colour that shows most of it."""

    def __init__(self, size, operations, scale, height=None):
        self.size = size  # the width
        self.height = height or size
        count = size * self.height
        remaining = [1.0] * count
        red, green, blue = [0.0] * count, [0.0] * count, [0.0] * count
        best, best_share = [None] * count, [0.0] * count
        # Top layer first, each pixel taking what the layers above left of it; only covered pixels are visited.
        for operation in reversed(operations):
            layer_colour, polygons, rule = operation[:3]
            opacity = operation[3] if len(operation) > 3 else 1.0
            layer = coverage(polygons, rule, size, scale, self.height)
            for p, covered in enumerate(layer):
                if covered <= 0:
                    continue
                amount = (covered * opacity if opacity != 1.0 else covered) * remaining[p]
                if amount <= 0:
                    continue
                red[p] += amount * layer_colour[0]
                green[p] += amount * layer_colour[1]
                blue[p] += amount * layer_colour[2]
                if amount > best_share[p]:
                    best[p], best_share[p] = layer_colour, amount
                remaining[p] -= amount
        self.rgba = []
        self.dominant = []
        self.strongest = best  # the colour that shows most in each pixel, however little is covered
        for p in range(count):
            alpha = 1.0 - remaining[p]
            if alpha > 1e-9:
                pixel = (round(red[p] / alpha), round(green[p] / alpha), round(blue[p] / alpha), round(alpha * 255))
            else:
                pixel = (0, 0, 0, 0)
            self.rgba.append(pixel)
            self.dominant.append(best[p] if alpha >= 0.5 else None)


def render(drawing, size):
    return Picture(size, paint_operations(drawing), size / drawing.size)


def render_whole(drawing):
    """A drawing of any viewBox at one pixel per unit."""
    return Picture(drawing.size, paint_operations(drawing), 1, drawing.height)


# The legend strip

def strip_bitmap(cells):
    """A 480 x 32 BMP at 8 bits: the cells' images in the top row, their masks below."""
    width, height = CELL * CELL_COUNT, 2 * CELL
    black, white = (0, 0, 0), (255, 255, 255)
    picture = [[black] * width for _ in range(CELL)] + [[white] * width for _ in range(CELL)]
    for index, cell in cells.items():
        for y in range(CELL):
            for x in range(CELL):
                shown = cell.dominant[y * CELL + x]
                if shown is not None:
                    picture[y][index * CELL + x] = shown
                    picture[CELL + y][index * CELL + x] = black
    return bitmap8(picture, "the legend strip")


def bitmap8(picture, what, palette=None):
    """An 8-bit BMP of rows of RGB pixels, with a palette of the colours used in sorted order unless one is given."""
    height, width = len(picture), len(picture[0])
    if palette is None:
        palette = sorted({pixel for row in picture for pixel in row})
    if len(palette) > 256:
        raise ArtworkError(f"{what} uses more than 256 colours")
    lookup = {pixel: i for i, pixel in enumerate(palette)}
    palette_bytes = b"".join(bytes((b, g, r, 0)) for r, g, b in palette) + bytes(4 * (256 - len(palette)))
    stride = (width + 3) // 4 * 4
    pixels = b"".join(bytes(lookup[p] for p in row) + bytes(stride - width)
                      for row in reversed(picture))  # bottom row first
    offset = 14 + 40 + len(palette_bytes)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + palette_bytes + pixels


# The 3ds Max toolbar strips

# The helper script's actions name their icons by position in the strips, counting from 1: keep this order.
TOOLBAR = ["start", "set_ies", "apply_to_selection", "new_web_light", "select_same_web", "follow_selection",
           "settings", "help", "close"]
TOOLBAR_SIZES = (16, 24)
GREYS = [(v, v, v) for v in range(256)]


def toolbar_strips(size, pictures):
    """The image and the mask strip of one size. The mask holds the coverage as a grey level, white where the
    icon shows; the image is black where the mask is, so that the strip also serves where the inverted mask is
    ANDed with the ground before the image is XORed onto it."""
    width = size * len(pictures)
    image = [[(0, 0, 0)] * width for _ in range(size)]
    mask = [[(0, 0, 0)] * width for _ in range(size)]
    for index, picture in enumerate(pictures):
        for y in range(size):
            for x in range(size):
                p = y * size + x
                alpha = picture.rgba[p][3]
                if alpha:
                    image[y][index * size + x] = picture.strongest[p]
                    mask[y][index * size + x] = GREYS[alpha]
    return bitmap8(image, f"the {size}-pixel toolbar strip"), bitmap8(mask, "a toolbar mask", GREYS)


# Metafiles

META_SETBKMODE = 0x0102
META_SETPOLYFILLMODE = 0x0106
META_SETWINDOWORG = 0x020B
META_SETWINDOWEXT = 0x020C
META_SELECTOBJECT = 0x012D
META_DELETEOBJECT = 0x01F0
META_CREATEPENINDIRECT = 0x02FA
META_CREATEBRUSHINDIRECT = 0x02FC
META_POLYGON = 0x0324
META_POLYLINE = 0x0325
META_RECTANGLE = 0x041B
META_ELLIPSE = 0x0418
META_POLYPOLYGON = 0x0538
META_EOF = 0x0000
PS_SOLID, PS_NULL = 0, 5
BS_SOLID, BS_NULL = 0, 1
ALTERNATE, WINDING = 1, 2


def colorref(rgb):
    return rgb[0] | rgb[1] << 8 | rgb[2] << 16


class MetafileWriter:
    def __init__(self):
        self.records = []
        self.slots = []
        self.selected = {"pen": None, "brush": None}  # kind -> (slot, description)
        self.fill_mode = None

    def record(self, function, *words):
        data = struct.pack(f"<IH{len(words)}h", 3 + len(words), function, *words)
        self.records.append(data)

    def create(self, kind, description):
        slot = self.slots.index(None) if None in self.slots else len(self.slots)
        if slot == len(self.slots):
            self.slots.append(None)
        self.slots[slot] = description
        if kind == "pen":
            style, width, rgb = description
            data = struct.pack("<IHHhhI", 8, META_CREATEPENINDIRECT, style, width, 0, colorref(rgb))
        else:
            style, rgb = description
            data = struct.pack("<IHHIH", 7, META_CREATEBRUSHINDIRECT, style, colorref(rgb), 0)
        self.records.append(data)
        return slot

    def use(self, kind, description):
        current = self.selected[kind]
        if current and current[1] == description:
            return
        slot = self.create(kind, description)
        self.record(META_SELECTOBJECT, slot)
        if current:
            self.record(META_DELETEOBJECT, current[0])
            self.slots[current[0]] = None
        self.selected[kind] = (slot, description)

    def pen(self, shape):
        if shape.stroke and shape.width > 0:
            self.use("pen", (PS_SOLID, max(1, round(shape.width * METAFILE_SCALE)), shape.stroke))
        else:
            self.use("pen", (PS_NULL, 0, (0, 0, 0)))

    def brush(self, rgb):
        self.use("brush", (BS_SOLID, rgb) if rgb else (BS_NULL, (0, 0, 0)))

    def mode(self, rule):
        wanted = WINDING if rule == "nonzero" else ALTERNATE
        if wanted != self.fill_mode:
            self.record(META_SETPOLYFILLMODE, wanted)
            self.fill_mode = wanted

    @staticmethod
    def units(value):
        return round(value * METAFILE_SCALE)

    def point_words(self, points):
        words = []
        for x, y in points:
            words += [self.units(x), self.units(y)]
        return words

    def shape(self, shape):
        if shape.ellipse or (shape.rect and shape.rect[4] <= 0):
            self.brush(shape.fill)
            self.pen(shape)
            if shape.ellipse:
                cx, cy, rx, ry = shape.ellipse
                box = (cx - rx, cy - ry, cx + rx, cy + ry)
            else:
                x, y, width, height, _ = shape.rect
                box = (x, y, x + width, y + height)
            left, top, right, bottom = (self.units(v) for v in box)
            self.record(META_ELLIPSE if shape.ellipse else META_RECTANGLE, bottom, right, top, left)
            return
        subpaths = shape.outline()
        filled = [points for points, _ in subpaths if len(points) > 2] if shape.fill else []
        all_closed = all(closed for _, closed in subpaths)
        if filled:
            self.brush(shape.fill)
            if all_closed and len(filled) == len(subpaths):
                self.pen(shape)
                stroked_with_fill = True
            else:
                self.use("pen", (PS_NULL, 0, (0, 0, 0)))
                stroked_with_fill = False
            self.mode(shape.rule)
            if len(filled) == 1:
                self.record(META_POLYGON, len(filled[0]), *self.point_words(filled[0]))
            else:
                counts = [len(points) for points in filled]
                words = [w for points in filled for w in self.point_words(points)]
                self.record(META_POLYPOLYGON, len(filled), *counts, *words)
            if stroked_with_fill:
                return
        if shape.stroke and shape.width > 0:
            self.pen(shape)
            for points, closed in subpaths:
                points = points + [points[0]] if closed else points
                self.record(META_POLYLINE, len(points), *self.point_words(points))

    def bytes(self, drawing):
        extent = drawing.size * METAFILE_SCALE
        self.record(META_SETWINDOWORG, 0, 0)
        self.record(META_SETWINDOWEXT, extent, extent)
        self.record(META_SETBKMODE, 1)  # transparent
        # An invisible rectangle over the whole square: a player that sizes the picture by what it draws then
        # still gets the square, and the icon keeps its place and proportions within it.
        self.use("pen", (PS_NULL, 0, (0, 0, 0)))
        self.use("brush", (BS_NULL, (0, 0, 0)))
        self.record(META_RECTANGLE, extent, extent, 0, 0)
        for shape in drawing.shapes:
            self.shape(shape)
        self.record(META_EOF)
        body = b"".join(self.records)
        words = 9 + len(body) // 2
        largest = max(len(r) for r in self.records) // 2
        header = struct.pack("<HHHIHIH", 1, 9, 0x0300, words, max(1, len(self.slots)), largest, 0)
        placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, extent, extent, METAFILE_INCH, 0)
        checksum = 0
        for (word,) in struct.iter_unpack("<H", placeable):
            checksum ^= word
        return placeable + struct.pack("<H", checksum) + header + body


def metafile(drawing):
    if drawing.size != 16:
        raise ArtworkError(f"{drawing.name}: a legend icon must have a 16 x 16 viewBox")
    if any(shape.opacity != 1 for shape in drawing.shapes):
        raise ArtworkError(f"{drawing.name}: a metafile has no opacity, so a legend icon may not use it")
    return MetafileWriter().bytes(drawing)


def read_metafile(data, size):
    """Plays back the records that MetafileWriter writes, as paint operations for a size x size picture,
    so that the contact sheet shows what the metafile holds rather than what its source says."""
    key, _, left, top, right, bottom, _, _, checksum = struct.unpack_from("<IHhhhhHIH", data)
    if key != 0x9AC6CDD7:
        raise ArtworkError("a metafile without the placeable key")
    check = 0
    for (word,) in struct.iter_unpack("<H", data[:20]):
        check ^= word
    if check != checksum:
        raise ArtworkError("a metafile with a wrong header checksum")
    position = 22 + 18
    objects, pen, brush = {}, None, None
    fill_rule = "nonzero"
    origin, extent = (0, 0), (right - left, bottom - top)
    operations = []

    def to_unit(points):
        return [((x - origin[0]) / extent[0], (y - origin[1]) / extent[1]) for x, y in points]

    def draw(polygons, closed):
        if closed and brush and brush[0] == BS_SOLID:
            operations.append((brush[1], [to_unit(p) for p in polygons], fill_rule))
        if pen and pen[0] != PS_NULL:
            width = pen[1] / extent[0]
            pieces = []
            for points in polygons:
                pieces += stroke_pieces(to_unit(points), closed, width, "round", "round")
            operations.append((pen[2], pieces, "nonzero"))

    while position < len(data):
        words, function = struct.unpack_from("<IH", data, position)
        params = struct.unpack_from(f"<{words - 3}h", data, position + 6)
        raw = data[position + 6:position + words * 2]
        position += words * 2
        if function == META_EOF:
            break
        if function == META_SETWINDOWORG:
            origin = (params[1], params[0])
        elif function == META_SETWINDOWEXT:
            extent = (params[1], params[0])
        elif function == META_SETPOLYFILLMODE:
            fill_rule = "nonzero" if params[0] == WINDING else "evenodd"
        elif function in (META_CREATEPENINDIRECT, META_CREATEBRUSHINDIRECT):
            slot = 0
            while slot in objects:
                slot += 1
            if function == META_CREATEPENINDIRECT:
                style, width, _, ref = struct.unpack_from("<HhhI", raw)
                objects[slot] = ("pen", (style, width, (ref & 255, ref >> 8 & 255, ref >> 16 & 255)))
            else:
                style, ref, _ = struct.unpack_from("<HIH", raw)
                objects[slot] = ("brush", (style, (ref & 255, ref >> 8 & 255, ref >> 16 & 255)))
        elif function == META_SELECTOBJECT:
            kind, value = objects[params[0]]
            if kind == "pen":
                pen = value
            else:
                brush = value
        elif function == META_DELETEOBJECT:
            del objects[params[0]]
        elif function in (META_RECTANGLE, META_ELLIPSE):
            b, r, t, l = params[:4]
            if function == META_RECTANGLE:
                draw([[(l, t), (r, t), (r, b), (l, b)]], True)
            else:
                points = ellipse_points((l + r) / 2, (t + b) / 2, (r - l) / 2, (b - t) / 2, CURVE_SEGMENTS)
                draw([points], True)
        elif function in (META_POLYGON, META_POLYLINE):
            count = params[0]
            points = list(zip(params[1:1 + 2 * count:2], params[2:2 + 2 * count:2]))
            draw([points], function == META_POLYGON)
        elif function == META_POLYPOLYGON:
            count = params[0]
            counts = params[1:1 + count]
            values = params[1 + count:]
            polygons, at = [], 0
            for n in counts:
                polygons.append(list(zip(values[at:at + 2 * n:2], values[at + 1:at + 2 * n:2])))
                at += 2 * n
            draw(polygons, True)
        elif function != META_SETBKMODE:
            raise ArtworkError(f"a metafile record 0x{function:04X} that the contact sheet cannot show")
    return Picture(size, operations, size)


# Icons

def icon_file(pictures, hot_spot=None):
    """An .ico with one 32-bit image per picture, or a .cur with that hot spot."""
    entries, images = [], []
    offset = 6 + 16 * len(pictures)
    for picture in pictures:
        size = picture.size
        rows = [picture.rgba[y * size:(y + 1) * size] for y in range(size)]
        colour_bytes = b"".join(bytes(v for r, g, b, a in row for v in (b, g, r, a)) for row in reversed(rows))
        stride = (size + 31) // 32 * 4
        mask = b""
        for row in reversed(rows):
            bits = bytearray(stride)
            for x, (_, _, _, a) in enumerate(row):
                if a == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bytes(bits)
        info = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, len(colour_bytes) + len(mask), 0, 0, 0, 0)
        image = info + colour_bytes + mask
        # A cursor's directory entry has its hot spot where an icon's has planes and bits.
        planes, bits = hot_spot or (1, 32)
        entries.append(struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, planes, bits, len(image), offset))
        images.append(image)
        offset += len(image)
    kind = 2 if hot_spot else 1
    return struct.pack("<HHH", 0, kind, len(pictures)) + b"".join(entries) + b"".join(images)


# Cursors

# The hand cursors, with their hot spot; the program moves it to the middle of the palm, (8, 8), either way.
CURSORS = {"CRHAND": (8, 8), "CRHANDDRAG": (8, 8)}
CURSOR_SIZE = 32


# Button glyphs

# One per meaning of a button of the main window, each a 16 x 16 BMP whose top left pixel gives the colour that the
# button leaves out. Outlines stay crisp as in the legend strip: a pixel takes the colour that shows most in it.
GLYPHS = ["fit", "ortho", "render", "print", "save", "back", "forward", "refresh", "hide", "favorite"]
GLYPH_SIZE = 16
GLYPH_KEY = (255, 0, 255)


def glyph_bitmap(picture):
    size = picture.size
    if any(shown == GLYPH_KEY for shown in picture.dominant):
        raise ArtworkError("a glyph uses the colour that its button leaves out")
    if picture.dominant[0] is not None:
        raise ArtworkError("a glyph must leave its top left pixel empty, since that pixel names the left-out colour")
    stride = (3 * size + 3) // 4 * 4
    rows = []
    for y in reversed(range(size)):  # bottom row first
        row = b"".join(bytes(reversed(shown or GLYPH_KEY)) for shown in picture.dominant[y * size:(y + 1) * size])
        rows.append(row + bytes(stride - len(row)))
    pixels = b"".join(rows)
    offset = 14 + 40
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


# The splash picture

def png_file(picture):
    """An 8-bit RGBA PNG of a picture, alpha straight as the PNG format has it."""
    width, height = picture.size, picture.height
    raw = b"".join(b"\0" + bytes(v for pixel in picture.rgba[y * width:(y + 1) * width] for v in pixel)
                   for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + \
        chunk(b"IEND", b"")


# The resource script

def resource_script():
    lines = [
        "// Written by scripts/make_artwork.py from the sources in artwork/: edit those, then run the script.",
        "",
        "BITMAPICONS BITMAP \"artwork/bitmap_icons.bmp\"",
        "",
        "// The legend metafiles have the resource type named \"RCDATA\", not the numbered RT_RCDATA. windres joins",
        "// two adjacent quoted strings into one, so the file names here go unquoted.",
    ]
    lines += [f"ICONS16_201{n:02d} \"RCDATA\" artwork/icon_{n:02d}.wmf" for n in sorted(METAFILES)]
    lines += ["", "// The program counts its icon groups by position: keep this order."]
    lines += [f"{name} ICON \"artwork/{name.lower()}.ico\"" for name in ICON_GROUPS]
    lines += ["", "SPLASHPNG RCDATA \"artwork/splash.png\""]
    lines += [f"{name} CURSOR \"artwork/{name.lower()}.cur\"" for name in CURSORS]
    lines += [f"GLYPH_{name.upper()} BITMAP \"artwork/glyph_{name}.bmp\"" for name in GLYPHS]
    return "".join(line + "\n" for line in lines).encode("ascii")


# The contact sheet

DIGITS = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001010010010",
    "8": "111101111101111", "9": "111101111001111",
}


class Sheet:
    def __init__(self, width, height, ground):
        self.width, self.height = width, height
        self.pixels = bytearray(bytes(ground) * (width * height))

    def put(self, x, y, rgb):
        if 0 <= x < self.width and 0 <= y < self.height:
            i = 3 * (y * self.width + x)
            self.pixels[i:i + 3] = bytes(rgb)

    def fill(self, x, y, width, height, rgb):
        for row in range(y, y + height):
            for column in range(x, x + width):
                self.put(column, row, rgb)

    def label(self, x, y, text, rgb=(90, 90, 90)):
        for character in text:
            glyph = DIGITS[character]
            for i, bit in enumerate(glyph):
                if bit == "1":
                    self.put(x + i % 3, y + i // 3, rgb)
            x += 4

    def picture(self, x, y, picture, ground, zoom=1):
        for py in range(picture.height):
            for px in range(picture.size):
                r, g, b, a = picture.rgba[py * picture.size + px]
                shown = tuple(round((v * a + ground_v * (255 - a)) / 255) for v, ground_v in zip((r, g, b), ground))
                for dy in range(zoom):
                    for dx in range(zoom):
                        self.put(x + px * zoom + dx, y + py * zoom + dy, shown)

    def cell(self, x, y, bitmap, index, ground, zoom=1):
        """A strip cell as the program draws it: the ground ANDed with the mask, then XORed with the image."""
        width = CELL * CELL_COUNT
        palette_at, pixels_at = 14 + 40, 14 + 40 + 1024
        for py in range(CELL):
            for px in range(CELL):
                def value(row):
                    i = bitmap[pixels_at + (2 * CELL - 1 - row) * width + index * CELL + px]
                    b, g, r = bitmap[palette_at + 4 * i:palette_at + 4 * i + 3]
                    return r, g, b
                image, mask = value(py), value(CELL + py)
                shown = tuple((gv & mv) ^ iv for gv, mv, iv in zip(ground, mask, image))
                self.fill(x + px * zoom, y + py * zoom, zoom, zoom, shown)

    def toolbar_icon(self, x, y, strips, size, index, ground, zoom=1):
        """A toolbar icon from its strips: the image blended over the ground by the mask's grey level."""
        def value(bitmap, px, py):
            stride = (struct.unpack_from("<i", bitmap, 18)[0] + 3) // 4 * 4
            i = bitmap[14 + 40 + 1024 + (size - 1 - py) * stride + index * size + px]
            b, g, r = bitmap[14 + 40 + 4 * i:14 + 40 + 4 * i + 3]
            return r, g, b
        image, mask = strips
        for py in range(size):
            for px in range(size):
                alpha = value(mask, px, py)[0]
                shown = tuple(round((v * alpha + gv * (255 - alpha)) / 255)
                              for v, gv in zip(value(image, px, py), ground))
                self.fill(x + px * zoom, y + py * zoom, zoom, zoom, shown)

    def png(self):
        raw = b"".join(b"\0" + bytes(self.pixels[3 * self.width * y:3 * self.width * (y + 1)])
                       for y in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + \
            chunk(b"IEND", b"")


def contact_sheet(bitmap, metafiles, icons, cursors, glyphs, toolbar):
    light, dark, grey = (255, 255, 255), (48, 52, 58), (150, 150, 150)
    pitch = 76
    per_row = 15
    toolbar_rows = [(16, 4, 76), (24, 3, 110)]  # icon size, zoom, pitch
    toolbar_height = sum(size + 4 + size * zoom + 12 for size, zoom, _ in toolbar_rows)
    sheet = Sheet(16 + pitch * per_row, 16 + 2 * 100 + 2 * 92 + 3 * 72 + 8 + 140 + 100 + toolbar_height,
                  (236, 236, 236))
    y0 = 16
    for index in range(CELL_COUNT):
        x = 16 + pitch * (index % per_row)
        y = y0 + 100 * (index // per_row)
        sheet.label(x, y, str(index))
        sheet.cell(x + 12, y, bitmap, index, light)
        sheet.cell(x + 32, y, bitmap, index, dark)
        sheet.cell(x + 52, y, bitmap, index, grey)
        sheet.cell(x, y + 20, bitmap, index, light, zoom=4)
    y0 += 200
    for n, data in metafiles.items():
        x = 16 + pitch * ((n - 1) % 14)
        y = y0 + 92 * ((n - 1) // 14)
        sheet.label(x, y, f"{n:02d}")
        sheet.picture(x, y + 8, read_metafile(data, 64), light)
    y0 += 184
    for i, name in enumerate(ICON_GROUPS):
        x = 16 + 226 * (i % 5)
        y = y0 + 72 * (i // 5)
        sheet.label(x, y, str(i))
        for ground in (light, dark):
            sheet.fill(x, y + 8, 106, 56, ground)
            at = x + 4
            for picture in icons[name]:
                sheet.picture(at, y + 12, picture, ground)
                at += picture.size + 2
            x += 110
    y0 += 3 * 72 + 8
    for i, picture in enumerate(cursors.values()):
        x = 16 + 300 * i
        sheet.label(x, y0, str(i))
        for ground in (light, dark):
            sheet.fill(x, y0 + 8, 36, 36, ground)
            sheet.picture(x + 2, y0 + 10, picture, ground)
            x += 40
        sheet.picture(x, y0 + 8, picture, light, zoom=4)
    y0 += 140
    face = (240, 240, 240)
    for i, picture in enumerate(glyphs.values()):
        x = 16 + 110 * i
        sheet.label(x, y0, str(i))
        shown = Picture(GLYPH_SIZE, [], 1)
        shown.rgba = [(*(c or face), 255) for c in picture.dominant]
        sheet.picture(x, y0 + 8, shown, face)
        sheet.picture(x + 24, y0 + 8, shown, face, zoom=4)
    y0 += 100
    for size, zoom, step in toolbar_rows:
        for index in range(len(TOOLBAR)):
            x = 16 + step * index
            sheet.label(x, y0, str(index + 1))
            for n, ground in enumerate((light, dark, grey)):
                sheet.toolbar_icon(x + 12 + n * (size + 4), y0, toolbar[size], size, index, ground)
            sheet.toolbar_icon(x, y0 + size + 4, toolbar[size], size, index, light, zoom)
        y0 += size + 4 + size * zoom + 12
    return sheet.png()


# Putting it together

def build(output, sheet_path):
    legend_dir = os.path.join(SOURCES, "legend")
    icons_dir = os.path.join(SOURCES, "icons")
    drawings = {}

    def legend(name):
        if name not in drawings:
            drawings[name] = read_svg(os.path.join(legend_dir, name + ".svg"))
        return drawings[name]

    cells = {index: render(legend(name), CELL) for index, name in CELLS.items()}
    bitmap = strip_bitmap(cells)
    metafiles = {n: metafile(legend(name)) for n, name in METAFILES.items()}
    icons = {}
    for name in ICON_GROUPS:
        pictures = []
        for size in ICON_SIZES:
            drawing = read_svg(os.path.join(icons_dir, f"{name.lower()}_{size}.svg"))
            if drawing.size != size:
                raise ArtworkError(f"{name.lower()}_{size}.svg: the viewBox must be {size} x {size}")
            pictures.append(render(drawing, size))
        icons[name] = pictures

    splash = render_whole(read_svg(os.path.join(SOURCES, "splash", "splash.svg"), sizes=None))
    cursors = {name: render(read_svg(os.path.join(SOURCES, "cursors", name.lower() + ".svg"), (CURSOR_SIZE,)),
                            CURSOR_SIZE) for name in CURSORS}
    glyphs = {name: render(read_svg(os.path.join(SOURCES, "glyphs", name + ".svg"), (GLYPH_SIZE,)), GLYPH_SIZE)
              for name in GLYPHS}
    toolbar = {size: toolbar_strips(size, [render(read_svg(os.path.join(SOURCES, "toolbar", f"{name}_{size}.svg"),
                                                           (size,)), size) for name in TOOLBAR])
               for size in TOOLBAR_SIZES}

    files = {"artwork/bitmap_icons.bmp": bitmap, "artwork.rc": resource_script(), "artwork/splash.png": png_file(splash)}
    files.update({f"artwork/{name.lower()}.cur": icon_file([picture], CURSORS[name])
                  for name, picture in cursors.items()})
    files.update({f"artwork/glyph_{name}.bmp": glyph_bitmap(picture) for name, picture in glyphs.items()})
    files.update({f"artwork/icon_{n:02d}.wmf": data for n, data in metafiles.items()})
    files.update({f"artwork/{name.lower()}.ico": icon_file(pictures) for name, pictures in icons.items()})
    for size, (image, mask) in toolbar.items():
        files[f"helper/toolbar_{size}i.bmp"] = image
        files[f"helper/toolbar_{size}a.bmp"] = mask
    for relative, data in files.items():
        path = os.path.join(output, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as file:
            file.write(data)
    if sheet_path:
        os.makedirs(os.path.dirname(os.path.abspath(sheet_path)), exist_ok=True)
        with open(sheet_path, "wb") as file:
            file.write(contact_sheet(bitmap, metafiles, icons, cursors, glyphs, toolbar))
    return sorted(files)


def main():
    parser = argparse.ArgumentParser(description="Regenerates the program's artwork from its SVG sources.")
    parser.add_argument("--output", default=os.path.join(ROOT, "resources"),
                        help="folder that receives artwork.rc, artwork/ and helper/ (default: resources)")
    parser.add_argument("--sheet", default=os.path.join(ROOT, "build", "artwork", "contact_sheet.png"),
                        help="where the contact sheet goes")
    parser.add_argument("--no-sheet", action="store_true", help="write no contact sheet")
    arguments = parser.parse_args()
    try:
        written = build(arguments.output, None if arguments.no_sheet else arguments.sheet)
    except ArtworkError as error:
        print(f"make_artwork.py: {error}", file=sys.stderr)
        return 1
    for relative in written:
        print(relative)
    return 0


if __name__ == "__main__":
    sys.exit(main())
