#!/usr/bin/env bash
# Configures and builds the system into build/ (or $QV_BUILD_DIR): every
# target, or only the targets named (build.sh workstation: the programs,
# libraries, screen definitions and tools a workstation runs, no tests).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${QV_BUILD_DIR:-$here/build}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" ${1:+--target "$@"}
