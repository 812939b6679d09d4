#!/usr/bin/env bash
# Solves levels of content/ again with kliv-solve and the hints in their sources, writes their
# recordings into content/recordings/ and the solver's report to standard output.
#   tools/solve_levels.sh BUILD_DIR [LEVEL...]     (default: every level of the code list)
# A level source may give further solver options on a comment line "# kliv-solve: OPTIONS",
# e.g. "# kliv-solve: --budget 200000" or "# kliv-solve: --route content/recordings/LEV_009.route"
# (then the route stands for the hints), or "# kliv-solve: --fly --route FILE" for a level that
# the waypoint pilot flies along the route instead of the search. The data root is BUILD_DIR/data, so build kliv_data
# first. The solver's threads: JOBS (default: every core). Exit status 1 if any level was not
# solved. New recordings fly new traces: renew their
# pins with tools/pin_traces.sh BUILD_DIR afterwards, and commit both.
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:?usage: tools/solve_levels.sh BUILD_DIR [LEVEL...]}"
shift
solver="$build/kliv-solve"
[ -x "$solver" ] || { echo "solve_levels.sh: $solver is not built" >&2; exit 2; }
levels=("$@")
if [ ${#levels[@]} -eq 0 ]; then
  last="$(sed -n 's/^last_level *= *\([0-9]*\).*/\1/p' content/codes.txt)"
  levels=($(seq 0 "$last"))
fi
failed=0
for level in "${levels[@]}"; do
  name="$(printf 'LEV_%03d' "$level")"
  source="content/levels/$name.lvl"
  options="$(sed -n 's/^# kliv-solve: *//p' "$source" | head -1)"
  # A level steered by a waypoint route names it there instead of using its own hints.
  case " $options " in *" --route "*) hints=() ;; *) hints=(--hints "$source") ;; esac
  # shellcheck disable=SC2086
  if ! "$solver" --data "$build/data" -j "${JOBS:-$(nproc)}" "${hints[@]}" $options "$level" \
       -o "content/recordings/$name.LOG"; then
    echo "level $level: not solved" >&2
    failed=1
  fi
done
echo "solve_levels.sh: renew the trace pins with tools/pin_traces.sh $build" >&2
exit "$failed"
