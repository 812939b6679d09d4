#!/usr/bin/env bash
# Every speed figure of two trees, one after the other in one run, so that a change is measured
# against what came before it on the same machine at the same time:
#   bash bench/side_by_side.sh BEFORE_TREE [AFTER_TREE]     (AFTER_TREE: this tree)
# Each tree needs its build/release (with the benchmarks) and, for the page, its build/web. Both
# fly the AFTER tree's levels and recordings: the benchmark of BEFORE runs from a copy beside
# AFTER's data, and the solver reads the same data and hints. SOLVER_LEVELS (default "14 21") and
# THREADS (default "1 2 4 8") choose the solver's runs; PAGE=0 leaves out the page.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
before="$(cd "${1:?usage: side_by_side.sh BEFORE_TREE [AFTER_TREE]}" && pwd)"
after="$(cd "${2:-$here}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
data="$after/build/release/data"

echo "before: $before ($(git -C "$before" log -1 --format='%h %cd' --date=short 2>/dev/null || echo '?'))"
echo "after:  $after ($(git -C "$after" log -1 --format='%h %cd' --date=short 2>/dev/null || echo '?'))"
echo "cpu:    $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

echo
echo "== The game loop: passes a second, no pacing (kliv_bench)"
for side in before after; do
  tree="${!side}"
  # The benchmark finds its data beside its own directory.
  mkdir -p "$work/$side/bench"
  cp "$tree/build/release/bench/kliv_bench" "$work/$side/bench/"
  ln -s "$data" "$work/$side/data"
  "$work/$side/bench/kliv_bench" --benchmark_filter='BM_GameLoopPasses$|BM_ReferenceKernel$|BM_LevelPasses/' \
    --benchmark_format=json >"$work/$side.json" 2>/dev/null
done
python3 - "$work/before.json" "$work/after.json" <<'PY'
import json, sys
runs = [{b["name"]: b for b in json.load(open(f))["benchmarks"]} for f in sys.argv[1:]]
def rate(r, name): return r[name]["passes/s"] / 1e6 if name in r else float("nan")
def ns(r, name): return 1e9 / r[name]["passes/s"] if name in r else float("nan")
print(f"{'':34} {'before':>10} {'after':>10}")
for label, name in (("level 0, ns a pass", "BM_GameLoopPasses"), ("the yardstick, ns a pass", "BM_ReferenceKernel")):
    print(f"{label:34} {ns(runs[0], name):10.0f} {ns(runs[1], name):10.0f}")
print(f"{'level 0 against the yardstick':34} {ns(runs[0], 'BM_GameLoopPasses') / ns(runs[0], 'BM_ReferenceKernel'):9.2f}x "
      f"{ns(runs[1], 'BM_GameLoopPasses') / ns(runs[1], 'BM_ReferenceKernel'):9.2f}x")
half = rate(runs[0], "BM_GameLoopPasses") / 2
print(f"\nlevel  million passes a second: before  after   (half of level 0's before: {half:.2f})")
for level in range(24):
    name = f"BM_LevelPasses/{level}"
    b, a = rate(runs[0], name), rate(runs[1], name)
    shown = f"{b:32.2f}" if b == b else f"{'-':>32}"  # an older benchmark without the levels
    print(f"{level:5} {shown} {a:6.2f}{'   below half' if a < half else ''}")
PY

echo
echo "== Start to the menu"
for side in before after; do
  echo "-- $side"
  bash "$after/bench/start_to_menu.sh" "${!side}/build/release" 21
done

echo
echo "== The solver, levels ${SOLVER_LEVELS:-14 21}"
for side in before after; do
  echo "-- $side"
  # shellcheck disable=SC2086
  DATA="$data" bash "$after/bench/solver_rates.sh" "${!side}/build/release" ${SOLVER_LEVELS:-14 21}
done

if [ "${PAGE:-1}" != 0 ]; then
  echo
  echo "== The page against native"
  for side in before after; do
    echo "-- $side"
    node "$after/tests/web/pass_rate.mjs" "${!side}/build/web" "${!side}/build/release"
  done
fi
