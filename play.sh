#!/usr/bin/env bash
# Builds kliv (Release) and starts it in a window. Extra arguments go to kliv (try --help).
set -euo pipefail
cd "$(dirname "$0")"
bash cmake/install-packages.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j"$(nproc)"
exec build/release/kliv "$@"
