#!/usr/bin/env bash
# Configures a build directory with Ninja, the one generator of every script here:
#   bash cmake/configure.sh BUILD_DIR [cmake arguments...]   (or after emcmake, which appends its own)
# CMake refuses to switch the generator of an existing build directory, so one made with another
# generator (older checkouts made them with Unix Makefiles) is removed and made again, with a
# message. Ninja builds independent goals side by side, where the Makefiles built them in turn.
set -euo pipefail
dir="$1"
shift
cache="$dir/CMakeCache.txt"
if [ -f "$cache" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
  made_with="$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$cache")"
  echo "$dir was made with ${made_with:-another generator}, not Ninja: making it again." >&2
  rm -rf "$dir"
fi
exec cmake -G Ninja -S "$(dirname "$0")/.." -B "$dir" "$@" >/dev/null
