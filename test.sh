#!/usr/bin/env bash
# Builds everything and runs the whole test suite: a Release build, then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the page in the browser, then a short run
# of every fuzz target. WEB=0 skips the page, FUZZ_SECONDS=0 the fuzzing.
set -euo pipefail
cd "$(dirname "$0")"
jobs="$(nproc)"

# Each phase's length, printed as it ends and once more at the end, so a slow run shows where.
phases=""
phase_name=""
phase_start=$SECONDS
phase() {
  if [ -n "$phase_name" ]; then
    local line
    line="$(printf '%-34s %5d s' "$phase_name" $((SECONDS - phase_start)))"
    echo "phase: $line"
    phases+="$line"$'\n'
  fi
  phase_name="$1"
  phase_start=$SECONDS
}
phase "packages"
bash cmake/install-packages.sh clang xvfb xauth xdotool python3 desktop-file-utils appstream

phase "Release build"
bash cmake/configure.sh build/release -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j"$jobs"

# The minute of steered play in the real window runs in real time and uses little of the machine:
# it runs once, from the Release build, beside the two suites instead of setting their length.
steered='^window_steered_frames_whole$'
steered_log=build/release/steered-frames.log
(cd build/release && ctest --output-on-failure -R "$steered") >"$steered_log" 2>&1 &
steered_pid=$!
trap 'kill "$steered_pid" 2>/dev/null || true' EXIT

phase "Release suite"
(cd build/release && ctest --output-on-failure -j"$jobs" -E "$steered")

phase "sanitizer build"

bash cmake/configure.sh build/asan -DCMAKE_BUILD_TYPE=Debug -DKLIV_SANITIZE=ON -DKLIV_BENCH=OFF
cmake --build build/asan -j"$jobs"
phase "sanitizer suite"
(cd build/asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$jobs" -E "$steered")

# A recording flies the same in both builds: the per-pass traces must be byte-identical, for the
# shipped levels and for the fixture levels of the specials.
compare_traces() {  # data root relative to the build directory, trace name prefix
  local data="$1" prefix="$2" level
  for level in $(ls build/release/"$data"/DAT | sed -n 's/^LEV_\([0-9]*\)\.LOG$/\1/p'); do
    build/release/kliv-replay --data build/release/"$data" "$((10#$level))" --trace build/release/"$prefix$level".csv >/dev/null
    build/asan/kliv-replay --data build/asan/"$data" "$((10#$level))" --trace build/asan/"$prefix$level".csv >/dev/null
    cmp build/release/"$prefix$level".csv build/asan/"$prefix$level".csv
  done
}
phase "trace comparison"
compare_traces data trace_
compare_traces test-runs/specials trace_special_
echo "Traces of the Release and the sanitizer builds agree."

phase "rest of the steered minute"
steered_status=0
wait "$steered_pid" || steered_status=$?
trap - EXIT
cat "$steered_log"
if [ "$steered_status" != 0 ]; then
  echo "The steered-play minute failed." >&2
  exit "$steered_status"
fi

# The browser build against the Release build: the page in Debian's chromium, its picture, its
# replay and its traces (tests/web/page_test.mjs).
if [ "${WEB:-1}" != 0 ]; then
  phase "page and workshop"
  bash tests/web/run.sh
fi

if [ "${FUZZ_SECONDS:-30}" != 0 ]; then
  phase "fuzzing"
  bash tests/fuzz/run_fuzzers.sh "${FUZZ_SECONDS:-30}" "$PWD/build/fuzz"
fi
phase ""
printf '%s' "$phases"
echo "All tests passed in $SECONDS s."
