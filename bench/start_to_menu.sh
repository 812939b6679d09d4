#!/usr/bin/env bash
# Wall time of a start to the main menu: the start-up question answered with T, then the whole
# intro until the menu's last item is on the screen. Prints the median of RUNS runs (default 9)
# of the headless process in milliseconds at speed 1 and at speed 1000, then the median of
# WINDOW_RUNS (default 3) runs in a window paced to the wall clock (SDL's dummy drivers, so no
# display is needed; WINDOW_RUNS=0 leaves them out) with the processor time they used.
#   bash bench/start_to_menu.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build="${1:-build/release}"
runs="${2:-9}"
window_runs="${WINDOW_RUNS:-3}"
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
  # A few milliseconds are mostly the start of the process; perf's mean over many runs tells the
  # processor time of two speeds apart where the wall clock's median cannot.
  if command -v perf >/dev/null && perf stat -e task-clock true >/dev/null 2>&1; then
    perf stat -r 40 -e task-clock -x, -o "$work/perf.txt" "$build/kliv" --headless --speed "$speed" \
      --script "$work/menu.txt" >/dev/null
    awk -F, -v s="$speed" '$3 == "task-clock" { printf "  processor time at speed %-4s %6.2f ms (perf, mean of 40, +-%s)\n", s, $1, $4 }' "$work/perf.txt"
  fi
done

# In a window the intro's calibrated waits keep their length at any speed; what a faster PC saves
# is the drawing between them and the processor time of the calibration.
[ "$window_runs" != 0 ] || exit 0
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
for speed in 1 1000; do
  lines=()
  for _ in $(seq "$window_runs"); do
    lines+=("$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy /usr/bin/time -f '%e %U %S' \
      "$build/kliv" --mute --speed "$speed" --script "$work/menu.txt" 2>&1 >/dev/null | tail -1)")
  done
  median=$(printf '%s\n' "${lines[@]}" | sort -n | sed -n "$(( (window_runs + 1) / 2 ))p")
  read -r wall user sys <<<"$median"
  printf 'in a window at speed %-4s %8.2f s, %.2f s of processor time (median of %d)\n' "$speed" "$wall" \
    "$(echo "$user + $sys" | bc -l)" "$window_runs"
done
