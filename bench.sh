#!/usr/bin/env bash
# Prints the benchmarks, each a ratio within this run beside its target. An argument picks those whose name holds it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

install_packages "${program_packages[@]}"
build win64 benchmarks
# The benchmarks start the program, and a start hands its file to any running instance on the same Wine server: with a
# prefix of their own they neither take the windows of tests that run meanwhile nor give theirs away.
CANDORIX_PREFIX=${CANDORIX_PREFIX:-$PWD/build/wine-bench} scripts/desktop.sh wine build/win64/bench/benchmarks.exe "$@"
