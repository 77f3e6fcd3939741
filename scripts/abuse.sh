#!/usr/bin/env bash
# Sends the built program random input for a while: scripts/abuse.sh [--seed N] [--events N] [--photometry FOLDER].
# The program sees only its own prefix and a scratch folder as drive D:, so that nothing it deletes or writes at
# random can be anyone's file. Not part of the checks: a run takes minutes, and a fault it finds becomes a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export CANDORIX_PREFIX=$root/build/wine-abuse
source "$root/scripts/wine.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prepare_prefix
# Nor does the shell show the Unix root beside the drives.
unix_root='{9D20AAE8-0625-44B0-9CA7-71889C2254D9}'
wine reg delete "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Desktop\\Namespace\\$unix_root" /f &>/dev/null || true
wine reg delete "HKLM\\Software\\Classes\\CLSID\\$unix_root" /f &>/dev/null || true
wineserver -k 2>/dev/null || true
wineserver -w
rm -f "$WINEPREFIX/dosdevices/z:"
ln -sfn "$scratch" "$WINEPREFIX/dosdevices/d:"
# The profile's folders are links into the Unix home; here they are folders of the prefix's own.
for link in "$WINEPREFIX"/drive_c/users/*/*; do
    if [ -L "$link" ]; then
        rm "$link"
        mkdir "$link"
    fi
done
"$root/scripts/desktop.sh" python3 "$root/scripts/abuse.py" "$scratch" "$@"
