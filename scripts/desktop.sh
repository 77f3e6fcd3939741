#!/usr/bin/env bash
# Runs a command on a virtual desktop with a Wine prefix of its own, then ends all that it started.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export CANDORIX_PREFIX=${CANDORIX_PREFIX:-$root/build/wine-headless}
source "$root/scripts/wine.sh"

scratch=$(mktemp -d)
started=()
finish() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    kill "${started[@]}" 2>/dev/null || true
    wait "${started[@]}" 2>/dev/null || true
    rm -rf "$scratch"
}
trap finish EXIT

wait_until() {
    for _ in {1..600}; do
        if "$@"; then return 0; fi
        sleep 0.05
    done
    echo "Gave up waiting for: $*" >&2
    return 1
}

window_manager_runs() {
    [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *'window id'* ]]
}

Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$scratch/display" &>/dev/null &
started+=($!)
wait_until test -s "$scratch/display"
DISPLAY=:$(<"$scratch/display")
export DISPLAY
openbox &>/dev/null &
started+=($!)
wait_until window_manager_runs

# The recycle bin is this desktop's own.
export XDG_DATA_HOME=$scratch
prepare_prefix

# Wine's background processes stay up between programs, and start here so that they hold none of the command's pipes.
wineserver -p &>/dev/null || true
wineboot &>/dev/null </dev/null
# So does the desktop's process, which Wine ends a second after the last program of the desktop and starts again for
# the next one's first window: started by a test, it would hold that test's output open and the test would never end.
# A console that waits on an empty pipe keeps the desktop in use until the end.
mkfifo "$scratch/keep"
exec 5<>"$scratch/keep"
wine cmd.exe /c "set /p _=" <&5 &>/dev/null &
started+=($!)
wine rundll32.exe user32.dll,GetDesktopWindow &>/dev/null </dev/null

"$@" 5>&-
