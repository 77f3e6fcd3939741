# Sourced by run.sh, test.sh and bench.sh: installs what is missing and builds. Progress goes to standard error.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deps=$root/build/deps

program_packages=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest cmake ninja-build nasm dpkg-dev
    wine wine64 xvfb xauth openbox x11-utils fonts-wine fonts-liberation)
check_packages=(g++-mingw-w64-i686-posix clang clang-format clang-tidy libclang-rt-14-dev imagemagick xdotool python3)

# Runs a command, and shows its output only when it fails.
quietly() {
    local output
    output=$("$@" 2>&1) || { printf '%s\n' "$output" >&2; return 1; }
}

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
    local package missing=()
    for package in "$@"; do
        [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" = installed ] || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    echo "Installing ${missing[*]}" >&2
    quietly as_root apt-get update || true # One unreachable source need not be ours.
    quietly as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# Debian has no MinGW build of libjpeg-turbo. Its source package is fetched with a private apt state, which leaves the
# system's own lists alone.
fetch_libjpeg() {
    [ ! -d "$deps/libjpeg-turbo" ] || return 0
    echo "Fetching libjpeg-turbo" >&2
    local state=$deps/apt list
    rm -rf "$state"
    mkdir -p "$state/sources" "$state/lists/partial" "$state/download"
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.{list,sources}; do
        if [ -f "$list" ] && grep -qi debian "$list"; then
            sed -E 's/^deb /deb-src /; s/^Types:.*/Types: deb-src/' "$list" >"$state/sources/${list##*/}"
        fi
    done
    local apt=(apt-get -o Dir::Etc::sourcelist=/dev/null -o "Dir::Etc::sourceparts=$state/sources"
        -o "Dir::State::lists=$state/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=)
    quietly "${apt[@]}" update || true
    (cd "$state/download" && quietly "${apt[@]}" source libjpeg-turbo)
    mv "$state"/download/libjpeg-turbo-*/ "$deps/libjpeg-turbo"
    rm -rf "$state"
}

# build_dependency PRESET SOURCE [CMAKE OPTION...]: cross-compiles a library into the folder that the toolchain searches.
build_dependency() {
    local preset=$1 source=$2
    local work=$deps/work done=$deps/$preset/${source##*/}.built
    [ ! -e "$done" ] || return 0
    echo "Building ${source##*/} for $preset" >&2
    rm -rf "$work"
    quietly cmake -S "$source" -B "$work" -G Ninja --toolchain "$root/cmake/$preset.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$deps/$preset" -DCMAKE_INSTALL_LIBDIR:PATH=lib "${@:3}"
    quietly cmake --build "$work" --target install
    rm -rf "$work"
    touch "$done"
}

# build PRESET [TARGET]
build() {
    local preset=$1 target=${2:-all}
    if [ "$preset" != fuzz ]; then
        fetch_libjpeg
        build_dependency "$preset" "$deps/libjpeg-turbo" -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF
    fi
    [ "$preset" != win64 ] || build_dependency win64 /usr/src/googletest
    if [ ! -e "$root/build/$preset/build.ninja" ]; then
        echo "Building $preset" >&2
        (cd "$root" && quietly cmake --preset "$preset")
    fi
    quietly cmake --build "$root/build/$preset" --target "$target"
}
