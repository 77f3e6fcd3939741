#!/usr/bin/env bash
# Builds Candorix and starts it under Wine: ./run.sh [arguments], as Candorix.exe would take them on Windows.
# Arguments that name Unix paths are handed over in their Windows form; a command-line run without a display gets a
# virtual one of its own.
set -euo pipefail
caller=$PWD
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
source scripts/setup.sh
source scripts/wine.sh

install_packages "${program_packages[@]}"
build win64 Candorix
prepare_prefix

# An argument is a path when it holds a slash and names something that exists, or a file in a folder that exists.
# Anything else goes over unchanged: options (-export, /? or /server:...), bare names and numbers.
arguments=()
for argument in "$@"; do
    path=$argument
    [[ $path == /* ]] || path=$caller/$path
    folder=$(dirname "$path")
    if [[ $argument == */* ]] && { [ -e "$path" ] || { [ -d "$folder" ] && [ "$folder" != / ]; }; }; then
        arguments+=("$(windows_path "$path")")
    else
        arguments+=("$argument")
    fi
done

cd "$caller"
program=$root/build/win64/Candorix.exe
if [ -z "${DISPLAY:-}" ]; then
    # The window needs a screen to be seen on; a batch command runs on a virtual one.
    if [ "${#arguments[@]}" = 0 ] || { [ "${#arguments[@]}" = 1 ] && [[ ${arguments[0]} != [-/]* ]]; }; then
        echo "The main window needs a display: set DISPLAY, or give a command such as -export." >&2
        exit 1
    fi
    CANDORIX_PREFIX=$WINEPREFIX exec "$root/scripts/desktop.sh" wine "$program" "${arguments[@]}"
fi
exec wine "$program" "${arguments[@]}"
