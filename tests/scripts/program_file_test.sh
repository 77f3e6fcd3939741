#!/usr/bin/env bash
# Each build's program as another program reads it: a GUI program that needs only Windows' own libraries. $1 is the
# 64-bit program; the 32-bit one beside its build folder is checked too when it has been built.
set -euo pipefail
programs=("$1")
other=$(dirname "$1")/../win32/Candorix.exe
[ ! -e "$other" ] || programs+=("$other")
allowed=' ADVAPI32.dll COMCTL32.dll COMDLG32.dll GDI32.dll gdiplus.dll KERNEL32.dll msvcrt.dll msimg32.dll ole32.dll 
 OLEAUT32.dll PSAPI.DLL SHELL32.dll SHLWAPI.dll USER32.dll UxTheme.dll VERSION.dll '
failures=0
for program in "${programs[@]}"; do
    dump=$(x86_64-w64-mingw32-objdump -p "$program")
    if ! grep -q 'Subsystem[[:space:]]*00000002' <<<"$dump"; then
        echo "FAILED: $program is not a GUI program" >&2
        failures=$((failures + 1))
    fi
    while read -r name; do
        if [[ ${allowed,,} != *" ${name,,} "* ]]; then
            echo "FAILED: $program needs $name" >&2
            failures=$((failures + 1))
        fi
    done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump")
done
[ "$failures" = 0 ]
