# Sourced: points Wine at the project's own prefix, and leaves the user's alone.

export WINEPREFIX=${CANDORIX_PREFIX:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES='mscoree=;mshtml=;winemenubuilder.exe=d'
export LC_ALL=C.UTF-8

prepare_prefix() {
    [ ! -e "$WINEPREFIX/.prepared" ] || return 0
    echo "Preparing Wine" >&2
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    # A crash ends the process at once instead of waiting in a dialog.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null
    wineserver -w
    touch "$WINEPREFIX/.prepared"
}

# The absolute Windows form of a Unix path, which need not exist.
windows_path() {
    local path
    path=$(realpath -ms -- "$1")
    [[ $1 != */ || $path == / ]] || path+=/
    printf 'Z:%s' "${path//\//\\}"
}
