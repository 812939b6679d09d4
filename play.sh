#!/usr/bin/env bash
# Builds what playing needs (kliv, plopp and their data, in Release) and starts kliv in a window.
# Extra arguments go to kliv (try --help). The tests, fuzzers and benchmarks are left to test.sh,
# which builds them in the same build directory and so reuses what this built.
set -euo pipefail
cd "$(dirname "$0")"
bash cmake/install-packages.sh
# KLIV_BENCH is left as it is: a value given here would stay in the cache and take the benchmarks
# out of test.sh's build too. Naming the targets is what keeps them out of this one.
bash cmake/configure.sh build/release -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j"$(nproc)" --target kliv plopp kliv_data kliv_recordings
exec build/release/kliv "$@"
