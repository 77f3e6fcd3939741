#!/usr/bin/env bash
# Diagram files judged by another program: ImageMagick reads each raster file of every sample at the size and depth
# asked for, and each metafile starts as an enhanced metafile does. $1 is the program in the build folder; only the
# folder is used.
set -euo pipefail
: "${WINEPREFIX:?needs the Wine prefix of the test desktop}"
tests=$(dirname "$1")/tests/pictures_tests.exe
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
CANDORIX_PICTURES_OUT=$(winepath -w "$folder")
export CANDORIX_PICTURES_OUT
if ! wine "$tests" --gtest_filter=DiagramFiles.EverySampleSavesInEveryFormat >"$folder/log" 2>&1; then
    cat "$folder/log" >&2
    exit 1
fi
failures=0
for file in "$folder"/*.png "$folder"/*.bmp "$folder"/*.jpg; do
    got=$(identify -format '%w %h %z' "$file" 2>&1) || true
    if [ "$got" != "300 300 8" ]; then
        echo "FAILED: ${file##*/} is '$got'" >&2
        failures=$((failures + 1))
    fi
done
for file in "$folder"/*.emf; do
    # An EMR_HEADER record, type 1, with " EMF" at offset 40.
    if [ "$(od -An -tx1 -j40 -N4 "$file" | tr -d ' \n')" != 20454d46 ]; then
        echo "FAILED: ${file##*/} is no enhanced metafile" >&2
        failures=$((failures + 1))
    fi
done
count=$(ls "$folder" | grep -c -E '\.(png|bmp|jpg|emf)$')
[ "$count" = 20 ] || { echo "FAILED: $count files instead of 20" >&2; exit 1; }
exit $((failures > 0))
