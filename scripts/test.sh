#!/usr/bin/env bash
# Builds everything, then runs every test, in four builds:
#   native  the native tests, the checks of the built DLL, the plug-in under
#           Wine, the layout and clang-tidy over the whole tree
#   fuzz    the two fuzzers (settings file, simulate's command line) for
#           HOURVANE_FUZZ_SECONDS (default 60) seconds in all, under UBSan
#   asan    the native tests again under AddressSanitizer and UBSan (clang),
#           with every input the fuzzers kept replayed
#   tsan    the key table stress test under ThreadSanitizer (clang)
# and builds the release preset (native, -O3, no tests), so that the flags
# hold for every build type.
# Every build and every stage runs even if another failed; the last lines
# sum them up, with how long each build and each stage of tests took.
set -uo pipefail
cd "$(dirname "$0")/.."
started_all=$SECONDS
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
export HOURVANE_TIMES=$logs/times
bash scripts/build.sh --test || exit 1
source scripts/presets.sh
export WINEDEBUG=-all
fuzz_seconds=${HOURVANE_FUZZ_SECONDS:-60}
jobs=$(nproc)

status=0
for preset in release fuzz asan tsan; do
  # Only the fuzz build reads the fuzzers' time (the others would warn of it).
  fuzz_time=()
  [[ $preset == fuzz ]] && fuzz_time=(-DHOURVANE_FUZZ_SECONDS="$fuzz_seconds")
  { configure "$preset" "${fuzz_time[@]}" && build "$preset"; } || status=1
done

# Each stage's output as it runs, and in $logs for the summary. The native
# tests that mostly wait (the Wine sessions run in real time) may run several
# to a core, beside clang-tidy.
tests() {  # PRESET CTEST-ARGS...
  local preset=$1
  shift
  echo "== $preset =="
  stage "tests $preset" bash -o pipefail -c 'ctest --preset "$0" "$@" 2>&1 | tee "'"$logs/$preset"'"' \
    "$preset" "$@"
}
tests native -j "$((4 * jobs))" || status=1
tests fuzz -j "$jobs" || status=1
tests asan -j "$jobs" || status=1
tests tsan -j "$jobs" || status=1

echo
echo "== summary =="
passed_all=0; failed_all=0
for preset in native fuzz asan tsan; do
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$logs/$preset" 2>/dev/null | tail -1)
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
  failed=$(sed -E 's/.*, ([0-9]+) tests? failed.*/\1/' <<<"$line")
  if [[ -z "$line" ]]; then total=0; failed=1; status=1; fi
  passed=$((total - failed))
  passed_all=$((passed_all + passed)); failed_all=$((failed_all + failed))
  note=""
  if [[ $preset == fuzz ]]; then
    # One count per fuzzer: the settings fuzzer's workers report their sum
    # in their last "#N: cov:" line, simulate's fuzzer says "Done N runs".
    fuzz_log=build/fuzz/Testing/Temporary/LastTest.log
    settings_runs=$(grep -oE '^#[0-9]+: cov:' "$fuzz_log" 2>/dev/null | tail -1 | grep -oE '[0-9]+')
    args_runs=$(grep -ohE 'Done [0-9]+ runs' "$fuzz_log" 2>/dev/null | grep -oE '[0-9]+' | tail -1)
    note="  (fuzz inputs run: ${settings_runs:-no} settings files, ${args_runs:-no} command lines)"
  fi
  printf '%-7s %4d passed, %d failed%s\n' "$preset" "$passed" "$failed" "$note"
done
((failed_all == 0)) || status=1
echo "release built (-O3, no tests of its own)"
echo "times:"
sed 's/^/  /' "$HOURVANE_TIMES"
echo "  in all: $((SECONDS - started_all)) s"
echo "$passed_all passed, $failed_all failed"
exit "$status"
