#!/usr/bin/env bash
# Prints the benchmarks, each a ratio within this run beside its target. An argument picks those whose name holds it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

install_packages "${program_packages[@]}"
build win64 benchmarks
scripts/desktop.sh wine build/win64/bench/benchmarks.exe "$@"
