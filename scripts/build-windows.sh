#!/usr/bin/env bash
# Builds the 64-bit Windows program on Linux (MinGW-w64, preset windows) and its
# two downloads: the per-user installer and the portable zip, in
# build/windows/dist/. Prints their paths and sizes (dist/windows/package.cmake).
#   scripts/build-windows.sh         configure, build, package
#   JOBS=N scripts/build-windows.sh  with N parallel compile jobs (default 8)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset windows
cmake --build --preset windows -j"${JOBS:-8}" --target windows-packages
