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
#
# The native tests need only what build.sh built, and most of their time is
# the Wine sessions' real time: they start at once, while the other builds
# are made beside them at a lower priority (so that the sessions keep their
# frames), and the asan tests follow their build. The fuzzers then run with
# the machine to themselves, and the asan build replays what they kept.
# Every build and every stage runs even if another failed; each stage's
# output is printed when it ends, and the last lines sum them up, with how
# long each build and each stage took.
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

# tests NAME PRESET [CTEST ARGS...]: a stage of tests, its output in
# $logs/NAME, its status in $logs/NAME.status.
tests() {
  local name=$1 preset=$2
  shift 2
  stage "tests $name" ctest --preset "$preset" "$@" >"$logs/$name" 2>&1
  echo $? >"$logs/$name.status"
}

# builds_then_tests: the other builds, one after another; asan's tests as
# soon as it is built (those that replay the fuzzers' finds wait for them).
builds_then_tests() {
  local failed=0
  { configure asan && build asan; } || failed=1
  tests asan asan -j "$jobs" -E '_fuzz_seeds$' &
  { configure tsan && build tsan; } || failed=1
  tests tsan tsan -j "$jobs" &
  { configure release && build release; } || failed=1
  { configure fuzz -DHOURVANE_FUZZ_SECONDS="$fuzz_seconds" && build fuzz; } || failed=1
  wait
  return "$failed"
}

# Tests that mostly wait on Wine's real time may run several to a core.
tests native native -j "$((4 * jobs))" &
native=$!
(
  renice -n 10 "$BASHPID" >/dev/null
  builds_then_tests
) >"$logs/builds" 2>&1
builds_status=$?
wait "$native"
if ((builds_status != 0)); then
  cat "$logs/builds"
  echo "a build failed: the output above says which"
fi
tests fuzz fuzz -j "$jobs"
tests asan_replays asan -j "$jobs" -R '_fuzz_seeds$'

for name in native asan tsan fuzz asan_replays; do
  echo "== $name =="
  cat "$logs/$name" 2>/dev/null
done

echo
echo "== summary =="
status=$builds_status
counts() {  # NAME: "TOTAL FAILED" of a stage's ctest output, "0 1" if it has none
  local line
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$logs/$1" 2>/dev/null | tail -1)
  [[ -n $line ]] || { echo "0 1"; return; }
  echo "$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line") $(sed -E 's/.*, ([0-9]+) tests? failed.*/\1/' <<<"$line")"
}
passed_all=0; failed_all=0
for preset in native fuzz asan tsan; do
  read -r total failed < <(counts "$preset")
  if [[ $preset == asan ]]; then
    read -r more more_failed < <(counts asan_replays)
    total=$((total + more)); failed=$((failed + more_failed))
  fi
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
echo "times (the native tests ran beside the builds and the asan and tsan tests):"
sed 's/^/  /' "$HOURVANE_TIMES"
echo "  in all: $((SECONDS - started_all)) s"
echo "$passed_all passed, $failed_all failed"
exit "$status"
