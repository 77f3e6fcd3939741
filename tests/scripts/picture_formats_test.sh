#!/usr/bin/env bash
# The picture encoders judged by another program: ImageMagick reads each file that they write, and writes the
# picture again, with filters of its own choosing, for the PNG reader. Runs on the test desktop, with its Wine prefix. $1 is the program in
# the build folder; only the folder is used.
set -euo pipefail
: "${WINEPREFIX:?needs the Wine prefix of the test desktop}"
tests=$(dirname "$1")/tests/toolkit_tests.exe
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
CANDORIX_PICTURE_FOLDER=$(winepath -w "$folder")
export CANDORIX_PICTURE_FOLDER
failures=0

fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# Runs one test of the program's; it must pass, not be skipped.
run_test() {
    if ! wine "$tests" --gtest_filter="$1" >"$folder/log" 2>&1 || ! grep -q '^\[  PASSED  \] 1 test' "$folder/log" ||
        grep -q SKIPPED "$folder/log"; then
        cat "$folder/log" >&2
        echo "FAILED: $1" >&2
        exit 1
    fi
}

# expect FILE WIDTH HEIGHT DEPTH CHANNELS
expect() {
    local got
    got=$(identify -format '%w %h %z %[channels]' "$folder/$1" 2>&1) || true
    [ "$got" = "${*:2}" ] || fail "$1 is '$got', not '${*:2}'"
}

# Pixels in which two files differ, alpha included.
differing_pixels() {
    compare -metric AE "$folder/$1" "$folder/$2" null: 2>&1 || true
}

run_test PictureFormats.WritesEachFormat

expect rgb8.png 64 48 8 srgb
expect rgba8.png 64 48 8 srgba
expect rgb16.png 64 48 16 srgb
expect rgba16.png 64 48 16 srgba
expect picture.bmp 64 48 8 srgb
expect picture.jpg 64 48 8 srgb

# A 16-bit sample is the 8-bit one times 257, which is what ImageMagick makes of 8 bits too; BMP has no filters.
for pair in 'rgb8.png rgb16.png' 'rgba8.png rgba16.png' 'rgb8.png picture.bmp'; do
    read -r first second <<<"$pair"
    count=$(differing_pixels "$first" "$second")
    [ "$count" = 0 ] || fail "$first and $second differ in $count pixels"
done

# The test picture has alpha 0 top right, 128 on the left and 255 in the middle.
alpha=$(convert "$folder/rgba8.png" -format '%[fx:round(255*p{60,2}.a)] %[fx:round(255*p{2,30}.a)] %[fx:round(255*p{20,20}.a)]' info:)
[ "$alpha" = '0 128 255' ] || fail "alpha is '$alpha', not '0 128 255'"

quality=$(identify -format '%Q %[jpeg:sampling-factor]' "$folder/picture.jpg")
[ "$quality" = '90 1x1,1x1,1x1' ] || fail "JPEG quality and sampling are '$quality', not '90 1x1,1x1,1x1'"
psnr=$(compare -metric PSNR "$folder/rgb8.png" "$folder/picture.jpg" null: 2>&1 || true)
awk -v psnr="$psnr" 'BEGIN { exit !(psnr + 0 >= 33) }' || fail "the JPEG file is far from the picture: PSNR $psnr"

convert "$folder/rgb8.png" PNG24:"$folder/outside-rgb.png"
convert "$folder/rgba8.png" PNG32:"$folder/outside-rgba.png"
run_test PictureFormats.ReadsWhatAnotherProgramWrote

[ "$failures" = 0 ]
