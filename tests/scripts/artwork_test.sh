#!/usr/bin/env bash
# The committed artwork must be exactly what scripts/make_artwork.py writes from its sources: each generated file is
# compared with a fresh run, and a generated-looking file that the script no longer writes fails too. The shapes that
# the program relies on are checked on their own: the legend strip is a 480 x 32 BMP at 8 bits per pixel, every
# legend metafile starts with the placeable key, the splash picture is a PNG with alpha that ImageMagick reads, the
# hand cursors are cursors with their hot spot, each button glyph is a 16 x 16 BMP whose top left pixel is the
# colour left out, and the 3ds Max toolbar strips hold nine icons at 8 bits per pixel, each image black wherever its
# mask (grey, white where the icon shows) is black. The program's path ($1) is not needed.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT

python3 "$root/scripts/make_artwork.py" --output "$fresh" --no-sheet >/dev/null

status=0
for file in "$fresh"/artwork.rc "$fresh"/artwork/* "$fresh"/helper/*; do
    name=${file#"$fresh"/}
    if ! cmp -s "$file" "$root/resources/$name"; then
        echo "resources/$name differs from what scripts/make_artwork.py writes" >&2
        status=1
    fi
done
for file in "$root"/resources/artwork/*.{bmp,wmf,ico,cur,png} "$root"/resources/helper/*.bmp; do
    [ -e "$file" ] || continue
    name=${file#"$root"/resources/}
    if [ ! -e "$fresh/$name" ]; then
        echo "resources/$name is not written by scripts/make_artwork.py" >&2
        status=1
    fi
done

python3 - "$root/resources/artwork" <<'EOF' || status=1
import glob, os, struct, sys
folder = sys.argv[1]
problems = []
with open(os.path.join(folder, "bitmap_icons.bmp"), "rb") as file:
    data = file.read()
magic = data[:2]
width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
if (magic, width, height, bits) != (b"BM", 480, 32, 8):
    problems.append(f"bitmap_icons.bmp is {magic!r} {width} x {height} at {bits} bits, not a 480 x 32 BMP at 8 bits")
metafiles = sorted(glob.glob(os.path.join(folder, "icon_*.wmf")))
if [os.path.basename(m) for m in metafiles] != [f"icon_{n:02d}.wmf" for n in range(1, 29)]:
    problems.append("the legend metafiles are not icon_01.wmf to icon_28.wmf")
for path in metafiles:
    with open(path, "rb") as file:
        if file.read(4) != b"\xd7\xcd\xc6\x9a":
            problems.append(f"{os.path.basename(path)} does not start with the placeable metafile key")

for name in ("crhand", "crhanddrag"):
    with open(os.path.join(folder, name + ".cur"), "rb") as file:
        data = file.read()
    _, kind, count = struct.unpack_from("<HHH", data)
    width, height, _, _, hot_x, hot_y = struct.unpack_from("<BBBBHH", data, 6)
    if (kind, count, width, height, hot_x, hot_y) != (2, 1, 32, 32, 8, 8):
        problems.append(f"{name}.cur is not one 32 x 32 cursor with its hot spot at (8, 8)")

glyphs = sorted(glob.glob(os.path.join(folder, "glyph_*.bmp")))
if len(glyphs) < 10:
    problems.append(f"only {len(glyphs)} button glyphs")
for path in glyphs:
    with open(path, "rb") as file:
        data = file.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if (data[:2], width, height, bits) != (b"BM", 16, 16, 24):
        problems.append(f"{os.path.basename(path)} is not a 16 x 16 BMP at 24 bits")
        continue
    rows = [data[offset + 48 * y:offset + 48 * y + 48] for y in range(16)]  # bottom row first
    pixels = [row[3 * x:3 * x + 3] for row in reversed(rows) for x in range(16)]
    shown = sum(pixel != pixels[0] for pixel in pixels)
    if not 16 <= shown < 256:
        problems.append(f"{os.path.basename(path)} shows {shown} of its pixels, so its top left pixel is no ground")

def palette_bitmap(path):
    """Width, height and the rows of RGB pixels, top row first, of an 8-bit BMP."""
    with open(path, "rb") as file:
        data = file.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if data[:2] != b"BM" or bits != 8:
        return width, height, None
    palette = [tuple(data[54 + 4 * i:57 + 4 * i][::-1]) for i in range(256)]
    stride = (width + 3) // 4 * 4
    rows = [[palette[i] for i in data[offset + stride * y:offset + stride * y + width]] for y in range(height)]
    return width, height, rows[::-1]

helper = os.path.join(os.path.dirname(folder), "helper")
for size in (16, 24):
    image = palette_bitmap(os.path.join(helper, f"toolbar_{size}i.bmp"))
    mask = palette_bitmap(os.path.join(helper, f"toolbar_{size}a.bmp"))
    for name, (width, height, rows) in ((f"toolbar_{size}i.bmp", image), (f"toolbar_{size}a.bmp", mask)):
        if (width, height) != (9 * size, size) or rows is None:
            problems.append(f"{name} is {width} x {height}, not an 8-bit strip of nine {size}-pixel icons")
    if image[2] is None or mask[2] is None:
        continue
    pixels = [(i, m) for image_row, mask_row in zip(image[2], mask[2]) for i, m in zip(image_row, mask_row)]
    if any(m[0] != m[1] or m[1] != m[2] for _, m in pixels):
        problems.append(f"toolbar_{size}a.bmp is not grey")
    if any(m == (0, 0, 0) and i != (0, 0, 0) for i, m in pixels):
        problems.append(f"toolbar_{size}i.bmp is not black where its mask is")
    for index in range(9):
        shown = sum(m != (0, 0, 0) for row in mask[2] for m in row[index * size:(index + 1) * size])
        if shown < size * size // 8:
            problems.append(f"toolbar icon {index + 1} of {size} pixels shows only {shown} pixels")

for problem in problems:
    print(problem, file=sys.stderr)
sys.exit(1 if problems else 0)
EOF

# Another program's reading of the splash picture: its size, its alpha, and pixels both clear and solid.
splash=$root/resources/artwork/splash.png
read -r width height channels clear solid < <(identify -format '%w %h %[channels] ' "$splash" &&
    convert "$splash" -alpha extract -format '%[fx:minima] %[fx:maxima]\n' info:)
if [ "$width x $height" != "480 x 300" ] || [[ $channels != srgba* ]] || [ "$clear" != 0 ] || [ "$solid" != 1 ]; then
    echo "resources/artwork/splash.png reads as $width x $height $channels, alpha $clear to $solid" >&2
    status=1
fi
exit $status
