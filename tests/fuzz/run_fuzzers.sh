#!/bin/sh
# Builds the fuzz targets with clang under ASan and UBSan and runs each for TIME seconds
# (default 30), FUZZ_JOBS targets at a time (default: one per core), starting from its saved
# corpus and the shipped sources of its kind. FUZZ_RUNS caps the executions of each target as
# well (whichever comes first). New inputs go to a scratch corpus that is removed at the end with
# the rest of the run's scratch files. A crash keeps its input and the target's log in
# BUILD_DIR/fuzz-crashes/<target>/ and makes the script exit non-zero; copy a crasher into
# tests/fuzz/corpus/<target>/ once it is fixed, so ctest replays it. FUZZ_LOG_DIR keeps every
# target's log as FUZZ_LOG_DIR/<target>.log.
#
#   tests/fuzz/run_fuzzers.sh [TIME] [BUILD_DIR]
set -eu
time_per_target=${1:-30}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build_dir=${2:-$source_dir/build/fuzz}
mkdir -p "$build_dir"
build_dir=$(cd "$build_dir" && pwd)
jobs=${FUZZ_JOBS:-$(nproc)}

# target, then the largest input it is given: the shipped levels and sources are up to 2.3 KB.
targets="fields:4096 level_codes:4096 level_loader:8192 picture:4096 script:8192 handoff:4096
  level_source:8192 picture_png:4096"

CC=clang CXX=clang++ bash "$source_dir/cmake/configure.sh" "$build_dir" -DKLIV_FUZZ=ON -DKLIV_WINDOW=OFF \
  -DKLIV_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# kliv_data: the compiled shipped levels and code list, seeds of the targets that read them.
cmake --build "$build_dir" -j"$(nproc)" --target kliv_data \
  $(for t in $targets; do printf 'fuzz_%s ' "${t%%:*}"; done)

work=$(mktemp -d "$build_dir/fuzz-runs.XXXXXX")
# The targets write every input to a file in here; in memory where the system allows.
scratch=$(mktemp -d /dev/shm/kliv-fuzz.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$work" "$scratch"' EXIT
trap 'exit 130' INT TERM

mkdir -p "$work/seeds/level_loader" "$work/seeds/level_codes"
cp "$build_dir"/data/DAT/LEV_*.DAT "$work/seeds/level_loader/"
cp "$build_dir"/data/DAT/Lev_XXX.DAT "$work/seeds/level_codes/"
shipped_seeds() {  # the shipped inputs a target reads, beside its saved corpus
  case $1 in
    level_loader | level_codes) echo "$work/seeds/$1" ;;
    level_source) echo "$source_dir/content/levels" ;;
    picture_png) echo "$source_dir/content/pictures" ;;
    script) echo "$source_dir/tests/scripts" ;;
  esac
}

# Runs one target; what it found goes to its report, printed once every target has ended.
run_target() {  # target, largest input
  t=$1
  mkdir -p "$work/$t/corpus" "$work/$t/crashes"
  log=${FUZZ_LOG_DIR:+$FUZZ_LOG_DIR/$t.log}
  log=${log:-$work/$t/log.txt}
  if (cd "$work/$t" && KLIV_FUZZ_SCRATCH="$scratch" UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$build_dir/tests/fuzz_$t" -max_total_time="$time_per_target" ${FUZZ_RUNS:+-runs=$FUZZ_RUNS} \
        -max_len="$2" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$work/$t/crashes/" corpus "$here/corpus/$t" $(shipped_seeds "$t") >"$log" 2>&1); then
    echo "fuzz_$t: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1)" >"$work/$t/report"
  else
    kept="$build_dir/fuzz-crashes/$t"
    mkdir -p "$kept"
    cp "$work/$t/crashes/"* "$kept/" 2>/dev/null || true
    cp "$log" "$kept/log.txt"
    { echo "fuzz_$t FAILED; its input and log are kept in $kept:"; ls "$kept"; tail -n 40 "$log"; } >"$work/$t/report"
    return 1
  fi
}

[ -n "${FUZZ_LOG_DIR:-}" ] && mkdir -p "$FUZZ_LOG_DIR"
echo "== every fuzz target for ${time_per_target}s, $jobs at a time"
status=0
set -- $targets
while [ $# -gt 0 ]; do
  pids=""
  n=0
  while [ $# -gt 0 ] && [ $n -lt "$jobs" ]; do
    run_target "${1%%:*}" "${1#*:}" &
    pids="$pids $!"
    n=$((n + 1))
    shift
  done
  for pid in $pids; do
    wait "$pid" || status=1
  done
done
for t in $targets; do
  cat "$work/${t%%:*}/report"
done
exit $status
