#!/usr/bin/env bash
# The edit loop: the native build and its tests, without Wine, the Windows
# build, the sanitizers or clang-tidy. Arguments go to ctest (-R NAME runs
# the tests whose names match). The full run, as CI runs it, is
# scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/presets.sh
configure native
cmake --build --preset native -j "$(nproc)"
ctest --preset native -j "$(nproc)" --label-exclude 'wine|windows|tidy' "$@"
