#!/usr/bin/env bash
# Builds everything and runs every check. Arguments go to CTest: `./test.sh -R core` runs the core's tests.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
source scripts/wine.sh

install_packages "${program_packages[@]}" "${check_packages[@]}"

echo "Checking the format"
find src tests bench cmake \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run -Werror

build win64
echo "Checking with clang-tidy"
scripts/tidy.sh
build win32
build fuzz

echo "Fuzzing"
rm -rf build/fuzz/corpus
mkdir build/fuzz/corpus
quietly build/fuzz/photometry_fuzzer -seed=1 -runs=3000 -timeout=20 -artifact_prefix=build/fuzz/ \
    build/fuzz/corpus samples

if [ -n "${CANDORIX_CORPUS:-}" ]; then
    CANDORIX_CORPUS=$(windows_path "$CANDORIX_CORPUS")
fi
scripts/desktop.sh ctest --test-dir build/win64 --parallel 4 --output-on-failure --no-tests=error "$@"
