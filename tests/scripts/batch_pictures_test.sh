#!/usr/bin/env bash
# The pictures of a folder run judged by another program: ImageMagick reads each diagram and render that the program
# wrote for the samples, at the size asked for, with 8 bits a channel, and 16 for a rendered PNG. $1 is the program.
set -euo pipefail
: "${WINEPREFIX:?needs the Wine prefix of the test desktop}"
samples=$(cd "$(dirname "$0")/../../samples" && pwd)
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}
for format in png bmp jpg; do
    mkdir -p "$folder/diagram-$format" "$folder/render-$format"
    wine "$1" -f "$(winepath -w "$samples")" "$(winepath -w "$folder/diagram-$format")" "$format" -dim 150 \
        >"$folder/diagram-$format.log" 2>&1 || fail "diagrams as $format: $(tr -d '\r' <"$folder/diagram-$format.log")"
    # Type B samples are skipped by the render, which leaves the run a success.
    wine "$1" -r -f "$(winepath -w "$samples")" "$(winepath -w "$folder/render-$format")" "$format" -dim 120 \
        >"$folder/render-$format.log" 2>&1 || fail "renders as $format: $(tr -d '\r' <"$folder/render-$format.log")"
done
check() {
    local file=$1 expected=$2 got
    got=$(identify -format '%w %h %z' "$file" 2>&1) || true
    [ "$got" = "$expected" ] || fail "${file#"$folder"/} is '$got', not '$expected'"
}
count=0
for file in "$folder"/diagram-*/*; do
    check "$file" "150 150 8"
    count=$((count + 1))
done
for file in "$folder"/render-*/*; do
    case $file in
    *.png) check "$file" "120 120 16" ;;
    *) check "$file" "120 120 8" ;;
    esac
    count=$((count + 1))
done
# Five samples in three formats, and four of them rendered (the type B one is not).
[ "$count" = 27 ] || fail "$count pictures instead of 27"
[ "$failures" = 0 ]
