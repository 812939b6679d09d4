#!/usr/bin/env bash
# Wall time of a headless start to the main menu: the start-up question answered with T, then
# the whole intro until the menu's last item is on the screen. Prints the median of
# RUNS runs (default 9) in milliseconds at speed 1 and at speed 1000.
#   bash bench/start_to_menu.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build="${1:-build/release}"
runs="${2:-9}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat >"$work/menu.txt" <<'SCRIPT'
wait-text " [ Tastatur wird empfohlen! ]" 30
wait 0.3
press T
wait-text "[6]························Raus hier!" 60
quit
SCRIPT
for speed in 1 1000; do
  times=()
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$build/kliv" --headless --speed "$speed" --script "$work/menu.txt" >/dev/null
    times+=($(( ($(date +%s%N) - start) / 1000 )))
  done
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
  printf 'start to menu at speed %-4s %8.1f ms (median of %d)\n' "$speed" "$(echo "$median / 1000" | bc -l)" "$runs"
done
