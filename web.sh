#!/usr/bin/env bash
# kliv in the browser. `bash web.sh` installs what is missing (Debian's emscripten and what the
# native build needs), builds the page into build/web/ and serves it on 127.0.0.1; `bash web.sh
# build` only builds. The page is one static folder: any static file server can serve it (a
# browser loads no wasm from file://). PORT chooses the port (default 8080).
set -euo pipefail
cd "$(dirname "$0")"
bash cmake/install-packages.sh emscripten
jobs="${JOBS:-$(nproc)}"

# The glyph table and the data come from the native tools, so a native build comes first
# (the same build directory as play.sh and test.sh).
bash cmake/configure.sh build/release -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j"$jobs" --target kliv_shared kliv_data kliv_recordings

# Debian's node does not search /usr/share/nodejs, where Emscripten's JavaScript optimiser finds
# its parser. Debian's emscripten brings its system libraries prebuilt.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
emcmake bash cmake/configure.sh build/web-cmake -DCMAKE_BUILD_TYPE=Release \
  -DKLIV_NATIVE_BUILD="$PWD/build/release" -DKLIV_WEB_PAGE_DIR="$PWD/build/web"
cmake --build build/web-cmake -j"$jobs"
echo "The page is in build/web/ (the level workshop: build/web/werkstatt.html)."

if [ "${1:-}" = build ]; then exit 0; fi
exec node tests/web/serve.mjs build/web "${PORT:-8080}"
