#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing. Used by play.sh and test.sh.
set -euo pipefail
packages=(cmake ninja-build g++ make pkg-config libsdl2-dev libpng-dev googletest libgtest-dev libbenchmark-dev
          console-setup-linux "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
