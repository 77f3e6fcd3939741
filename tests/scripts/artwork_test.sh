#!/usr/bin/env bash
# The committed artwork must be exactly what scripts/make_artwork.py writes from its sources: each generated file is
# compared with a fresh run, and a generated-looking file that the script no longer writes fails too. The shapes that
# the program relies on are checked on their own: the legend strip is a 480 x 32 BMP at 8 bits per pixel, and every
# legend metafile starts with the placeable key. The program's path ($1) is not needed.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT

python3 "$root/scripts/make_artwork.py" --output "$fresh" --no-sheet >/dev/null

status=0
for file in "$fresh"/artwork.rc "$fresh"/artwork/*; do
    name=${file#"$fresh"/}
    if ! cmp -s "$file" "$root/resources/$name"; then
        echo "resources/$name differs from what scripts/make_artwork.py writes" >&2
        status=1
    fi
done
for file in "$root"/resources/artwork/*.{bmp,wmf,ico}; do
    [ -e "$file" ] || continue
    if [ ! -e "$fresh/artwork/${file##*/}" ]; then
        echo "resources/artwork/${file##*/} is not written by scripts/make_artwork.py" >&2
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
if [os.path.basename(m) for m in metafiles] != [f"icon_{n:02d}.wmf" for n in range(1, 28)]:
    problems.append("the legend metafiles are not icon_01.wmf to icon_27.wmf")
for path in metafiles:
    with open(path, "rb") as file:
        if file.read(4) != b"\xd7\xcd\xc6\x9a":
            problems.append(f"{os.path.basename(path)} does not start with the placeable metafile key")
for problem in problems:
    print(problem, file=sys.stderr)
sys.exit(1 if problems else 0)
EOF
exit $status
