#!/usr/bin/env bash
# Installs what the build (and, with --test, the tests) need on a fresh
# Debian machine. Only missing packages are installed.
set -euo pipefail

packages=(cmake ninja-build g++ libgtest-dev libbenchmark-dev libinih-dev libfmt-dev python3
          g++-mingw-w64-x86-64-win32 binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev)
if [[ "${1:-}" == "--test" ]]; then
  # Wine runs the real plug-in; clang and its runtimes build the sanitizer
  # and fuzzer test programs; clang-format and clang-tidy check the layout
  # and the code.
  packages+=(wine64 wine locales clang libclang-rt-dev clang-format clang-tidy)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""; [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [[ "${1:-}" == "--test" ]]; then
  # A locale with a decimal comma, so the tests can show floats ignore it.
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    SUDO=""; [[ $(id -u) -ne 0 ]] && SUDO="sudo"
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null
  fi
fi
