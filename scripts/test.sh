#!/usr/bin/env bash
# Builds everything, then runs every test: the native tests, the checks of the
# built DLL, and the end-to-end run of the real plug-in under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh --test
export WINEDEBUG=-all
ctest --preset native -j "$(nproc)"
