#!/usr/bin/env bash
# Installs every Debian package that Quib needs to build, run and test.
# Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth x11-apps x11-utils imagemagick xdotool libxcb1-dev openbox
  qt6-translations-l10n
  fonts-liberation2 fonts-dejavu-core
  libmspack-dev gcab
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=()
  if [ "$(id -u)" -ne 0 ]; then
    # A plain user installs through sudo where there is one; otherwise say
    # what is missing and how to get it, and stop.
    if ! command -v sudo >/dev/null 2>&1; then
      echo "setup-deps.sh: missing packages: ${missing[*]}; install them as root with: apt-get install ${missing[*]} (or with sudo)" >&2
      exit 1
    fi
    SUDO=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update -qq
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
