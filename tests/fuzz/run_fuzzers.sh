#!/bin/sh
# Builds the fuzz targets with clang under ASan and UBSan and runs each for TIME seconds
# (default 30), starting from its saved corpus. New inputs go to a scratch corpus in the build
# directory; a crash leaves its input there too (crash-*) and makes the script exit non-zero.
# Copy a crasher into tests/fuzz/corpus/<target>/ once it is fixed, so ctest replays it.
#
#   tests/fuzz/run_fuzzers.sh [TIME] [BUILD_DIR]
set -eu
time_per_target=${1:-30}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build_dir=${2:-$source_dir/build-fuzz}

CC=clang CXX=clang++ cmake -S "$source_dir" -B "$build_dir" -DKLIV_FUZZ=ON -DKLIV_WINDOW=OFF \
  -DKLIV_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets="fields level_codes level_loader picture"
cmake --build "$build_dir" -j"$(nproc)" --target $(for t in $targets; do printf 'fuzz_%s ' "$t"; done)

status=0
for t in $targets; do
  work="$build_dir/fuzz-runs/$t"
  mkdir -p "$work/corpus"
  echo "== fuzz_$t for ${time_per_target}s"
  if ! (cd "$work" && UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$build_dir/tests/fuzz_$t" -max_total_time="$time_per_target" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 corpus "$here/corpus/$t" >"$work/log.txt" 2>&1); then
    echo "fuzz_$t FAILED, see $work/log.txt"
    tail -n 40 "$work/log.txt"
    status=1
  else
    grep -E '^stat::number_of_executed_units|^#[0-9]+ *DONE' "$work/log.txt" | tail -n 2 || true
  fi
done
exit $status
