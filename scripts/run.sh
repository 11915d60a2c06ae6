#!/usr/bin/env bash
# Installs what is missing, builds Quib and starts it from the staged program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIB_TESTS=OFF
cmake --build build --target Quib
exec build/program/Quib "$@"
