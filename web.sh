#!/usr/bin/env bash
# kliv in the browser. `bash web.sh` installs what is missing (Debian's emscripten and what the
# native build needs), builds the page into build/web/ and serves it on 127.0.0.1:8080;
# `bash web.sh build` only builds. `--port N` serves on another port, `--host ADDRESS` on another
# address (`--host 0.0.0.0`: for a phone on the same network). The page is one static folder: any
# static file server can serve it (a browser loads no wasm from file://).
set -euo pipefail
cd "$(dirname "$0")"
build_only=0 port="${PORT:-8080}" host=127.0.0.1
while [ $# -gt 0 ]; do
  case "$1" in
    build) build_only=1 ;;
    --port) [ $# -ge 2 ] || { echo "web.sh: --port needs a number" >&2; exit 2; }; port="$2"; shift ;;
    --port=*) port="${1#--port=}" ;;
    --host) [ $# -ge 2 ] || { echo "web.sh: --host needs an address" >&2; exit 2; }; host="$2"; shift ;;
    --host=*) host="${1#--host=}" ;;
    *) echo "Usage: bash web.sh [build] [--port N] [--host ADDRESS]" >&2; exit 2 ;;
  esac
  shift
done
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

if [ "$build_only" = 1 ]; then exit 0; fi
exec node web/serve.mjs build/web --port "$port" --host "$host"
