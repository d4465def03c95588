#!/usr/bin/env bash
# The tree's layout and static checks, as the test command runs them:
#   bash scripts/style.sh format   every C++ file laid out as .clang-format says
#   bash scripts/style.sh tidy     clang-tidy (.clang-tidy) on every file the
#                                  native build compiles (build it first:
#                                  bash scripts/build.sh)
#   bash scripts/style.sh          both
#   bash scripts/style.sh --fix    lay every file out (changes files)
# Exit status: 0 clean, 1 a file differs or a check fired, 2 a tool is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-all}

files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Tracked files and new ones not yet added (but not ignored ones).
    git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h'
  else
    find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||'
  fi
}

need() {
  command -v "$1" >/dev/null || { echo "style.sh: $1 is not installed (bash scripts/install_deps.sh --test)" >&2; exit 2; }
}

status=0
if [[ $what == --fix ]]; then
  need clang-format
  files | xargs clang-format -i
  exit 0
fi
if [[ $what == all || $what == format ]]; then
  need clang-format
  if files | xargs clang-format --dry-run --Werror; then
    echo "format: $(files | wc -l) files laid out as .clang-format says"
  else
    echo "format: the files above differ from .clang-format (bash scripts/style.sh --fix lays them out)" >&2
    status=1
  fi
fi
if [[ $what == all || $what == tidy ]]; then
  need run-clang-tidy
  for build in native windows; do
    if [[ ! -f build/$build/compile_commands.json ]]; then
      echo "style.sh: build/$build/compile_commands.json is missing: build first (bash scripts/build.sh)" >&2
      exit 2
    fi
  done
  log=$(mktemp)
  dbs=$(mktemp -d)
  trap 'rm -rf "$log" "$dbs"' EXIT
  # The builds' compile commands without their precompiled headers (the
  # compiler's own format, which clang-tidy cannot read; every file includes
  # what it uses anyway), without the files that only make them, and one
  # command a file.
  for build in native windows; do
    mkdir -p "$dbs/$build"
    python3 - "build/$build/compile_commands.json" "$dbs/$build/compile_commands.json" <<'PY'
import json, re, sys
kept = {}
for e in json.load(open(sys.argv[1])):
    # A file that several targets compile (tests/test_support.cpp) is
    # checked once: clang-tidy reads a file once for each of its commands.
    if not e["file"].endswith(".hxx.cxx") and e["file"] not in kept:
        kept[e["file"]] = dict(e, command=re.sub(r" -Winvalid-pch -include \S+cmake_pch\.hxx", "", e["command"]))
json.dump(list(kept.values()), open(sys.argv[2], "w"), indent=1)
PY
  done
  # Every file the native build compiles; then the Windows build's own files
  # (the platform's, the Windows tool's main, the Wine stand-in), read as
  # the mingw-w64 target with its C++ library. Findings are errors.
  windows_files=$(python3 -c '
import json, sys
for entry in json.load(open("'"$dbs"'/windows/compile_commands.json")):
    f = entry["file"]
    if f.endswith(("_win.cpp", "_windows.cpp")) or "/tests/wine/" in f:
        print(f)' | sort -u)
  mingw_includes=()
  cxx=$(command -v x86_64-w64-mingw32-g++-win32 || command -v x86_64-w64-mingw32-g++)
  for dir in $(echo | "$cxx" -E -x c++ - -v 2>&1 | sed -n '/#include <...> search/,/End of search/p' | grep '^ /'); do
    # The compiler's own intrinsics are GCC's: clang brings its own.
    [[ $dir == */include || $dir == */include-fixed ]] && [[ $dir == /usr/lib/gcc/* ]] && continue
    mingw_includes+=("-extra-arg=-isystem$dir")
  done
  if run-clang-tidy -p "$dbs/native" -j "$(nproc)" -quiet >"$log" 2>&1 &&
     run-clang-tidy -p "$dbs/windows" -j "$(nproc)" -quiet -extra-arg=--target=x86_64-w64-mingw32 \
       -extra-arg=-nostdinc++ "${mingw_includes[@]}" $windows_files >>"$log" 2>&1; then
    echo "tidy: $(grep -c '"file"' "$dbs/native/compile_commands.json") native and $(wc -w <<<"$windows_files") Windows files pass .clang-tidy"
  else
    grep -E '(error|warning): ' "$log" | grep -v 'warnings generated' | sort -u >&2 || cat "$log" >&2
    echo "tidy: the findings above fail .clang-tidy" >&2
    status=1
  fi
fi
exit "$status"
