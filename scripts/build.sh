#!/usr/bin/env bash
# Builds the Windows plug-in (and its release zip in dist/) and the native
# code, tools and tests. Installs missing packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/presets.sh
stage "install packages" bash scripts/install_deps.sh "$@"
configure windows
build windows
configure native
build native
echo "Built build/windows/Hourvane.asi, dist/Hourvane-$(sed -n 's/^project(Hourvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt).zip and build/native/tools/hourvane"
