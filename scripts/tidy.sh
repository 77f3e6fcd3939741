#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the program's sources, as the MinGW build compiles them:
# scripts/tidy.sh [file...]. Needs a configured build/win64 (./test.sh makes it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$root/build/tidy
mkdir -p "$work"
compiler=x86_64-w64-mingw32-g++-posix
# clang brings its own builtin headers; from the cross compiler it takes the C++ library and the Windows headers.
search=$($compiler -std=c++20 -xc++ -E -v /dev/null 2>&1 | sed -n '/#include <...>/,/End of search/p' |
    grep '^ ' | grep -v '/include-fixed$' | grep -v '/[0-9][^/]*/include$' | sed 's/^ //')
python3 - "$root/build/win64/compile_commands.json" "$work/compile_commands.json" $search <<'PY'
import json, shlex, sys
source, target, *search = sys.argv[1:]
entries = []
for entry in json.load(open(source)):
    if "cmake_pch" in entry["file"] or "/src/" not in entry["file"]:
        continue
    words = shlex.split(entry["command"])
    kept, skip = ["clang++", "--target=x86_64-w64-mingw32", "-nostdinc++"], False
    for index, word in enumerate(words[1:], 1):
        if skip:
            skip = False
        elif word == "-include" and "cmake_pch" in words[index + 1]:
            skip = True
        elif word != "-Winvalid-pch":
            kept.append(word)
    kept[3:3] = [word for folder in search for word in ("-isystem", folder)]
    entry["command"] = shlex.join(kept)
    entries.append(entry)
json.dump(entries, open(target, "w"), indent=1)
PY
if [ $# -eq 0 ]; then
    mapfile -t files < <(python3 -c 'import json,sys; [print(e["file"]) for e in json.load(open(sys.argv[1]))]' \
        "$work/compile_commands.json")
else
    files=("$@")
fi
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$work" --quiet --warnings-as-errors='*' \
    --header-filter="^$root/(src|build/win64/include)/" 2> >(grep -v ' warnings\? generated\.$' >&2)
