#!/usr/bin/env bash
# Renews the trace pins: for every shipped and fixture recording, the pass its replay ends in and
# the SHA-256 of its whole per-pass trace, in a trace_pins.txt per data root, which the replay
# tests of ctest and the page's test hold the traces to. Run it when a level or a recording
# changes on purpose (after tools/solve_levels.sh, say), look at what changed, commit it.
#   tools/pin_traces.sh BUILD_DIR
# Builds kliv-replay and the data roots in BUILD_DIR first; prints every pin that changed.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:?usage: tools/pin_traces.sh BUILD_DIR}"
cmake --build "$build" -j"$(nproc)" --target kliv-replay kliv_data specials_test_data pacing_test_data >/dev/null

# pins file, its data root in BUILD_DIR, its recordings (paths in the pins are relative to its folder)
pin_root() {
  local pins="$1" data="$2" what="$3" dir new recording
  shift 3
  dir="$(dirname "$pins")"
  new="$(mktemp)"
  {
    echo "# Trace pins of $what, checked by ctest and the page's test, renewed by"
    echo "# tools/pin_traces.sh BUILD. A line a recording: its path, its level, the pass its replay"
    echo "# ends in, the SHA-256 of its whole kliv-replay --trace file (every column, the virtual"
    echo "# time included), how the attempt ended."
  } >"$new"
  for recording in "$@"; do
    cmake -DREPLAY="$build/kliv-replay" -DDATA="$build/$data" -DLOG="$PWD/$recording" \
          -DNAME="${recording#"$dir"/}" -DPINS="$new" -DOUT="$new.trace" -DWRITE=ON \
          -P tests/replay/trace_pin.cmake
  done
  rm -f "$new.trace.csv"
  if [ ! -f "$pins" ]; then
    echo "$pins: $# pins, new"
  elif cmp -s "$pins" "$new"; then
    echo "$pins: $# pins, unchanged"
  else
    echo "$pins: $# pins, changed:"
    diff "$pins" "$new" | sed -n 's/^[<>] [^#]/&/p' || true
  fi
  mv "$new" "$pins"
}

pin_root content/recordings/trace_pins.txt data "the shipped recordings" content/recordings/LEV_*.LOG
pin_root tests/specials/recordings/trace_pins.txt test-runs/specials "the specials' fixture recordings" \
         tests/specials/recordings/LEV_*.LOG
pin_root tests/pacing/trace_pins.txt test-runs/pacing "the pace fixtures' recordings" \
         tests/pacing/recordings/LEV_*.LOG tests/pacing/LEV_*.LOG
