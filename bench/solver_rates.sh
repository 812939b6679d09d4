#!/usr/bin/env bash
# The solver's pace on levels it takes long over: nodes and passes a second, the process's peak
# memory per node (bytes/node, the whole process's peak; grown/node, the peak less what the
# process held as the search began, where the solver reports it), and the CPU time per thread,
# for each thread count. The recordings and the effort
# (nodes, passes) must be the same for every count (the script says where they differ).
#   bash bench/solver_rates.sh [BUILD_DIR] [LEVEL...]     (default build/release, levels 14 21)
# THREADS chooses the counts (default "1 2 4 8"); DATA another data directory (default the build's),
# so that two builds can be measured on the same levels.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
shift || true
levels=("$@")
[ ${#levels[@]} -gt 0 ] || levels=(14 21)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf '%-6s %3s %10s %12s %12s %10s %12s %12s %10s\n' level -j nodes/s passes/s "+ reflown/s" "search s" "bytes/node" "grown/node" "CPU/thread"
for level in "${levels[@]}"; do
  source="$(printf 'content/levels/LEV_%03d.lvl' "$level")"
  first=""
  for j in ${THREADS:-1 2 4 8}; do
    out="$({ /usr/bin/time -f 'TIME %U %S %M' "$build/kliv-solve" --data "${DATA:-$build/data}" -j "$j" --hints "$source" \
             "$level" -o "$work/$level-$j.LOG"; } 2>&1)" || true  # a level the search does not solve still counts
    read -r nodes passes seconds < <(echo "$out" |
      sed -n 's/.*search: \([0-9]*\) nodes expanded, \([0-9]*\) passes simulated, \([0-9.]*\) s.*/\1 \2 \3/p')
    # Passes flown again from the search's checkpoints (builds without them print none).
    reflown="$(echo "$out" | sed -n 's/.*(and \([0-9]*\) passes flown again from checkpoints).*/\1/p')"
    read -r user sys peak < <(echo "$out" | sed -n 's/^TIME //p')
    # What the process held as the search began (builds that do not say it show "-").
    began="$(echo "$out" | sed -n 's/.*memory: \([0-9]*\) KiB resident as the search began.*/\1/p')"
    grown=-
    [ -z "$began" ] || grown="$(printf '%.0f' "$(echo "($peak - $began) * 1024 / $nodes" | bc -l)")"
    printf '%-6s %3s %10.0f %12.0f %12.0f %10s %12.0f %12s %9.1fs\n' "$level" "$j" "$(echo "$nodes / $seconds" | bc -l)" \
      "$(echo "$passes / $seconds" | bc -l)" "$(echo "${reflown:-0} / $seconds" | bc -l)" "$seconds" "$(echo "$peak * 1024 / $nodes" | bc -l)" \
      "$grown" "$(echo "($user + $sys) / $j" | bc -l)"
    [ -n "${first:-}" ] || { first="$work/$level-$j.LOG"; effort="$nodes $passes ${reflown:-0}"; }
    [ "$effort" = "$nodes $passes ${reflown:-0}" ] || echo "level $level: the effort with -j $j differs from the first count's"
    [ -f "$first" ] || continue  # not solved: no recording to compare
    cmp -s "$first" "$work/$level-$j.LOG" || echo "level $level: the recording with -j $j differs from the first count's"
  done
done
