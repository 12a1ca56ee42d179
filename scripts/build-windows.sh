#!/usr/bin/env bash
# Builds the 64-bit Windows program on Linux (MinGW-w64, preset windows) and its
# two downloads: the per-user installer and the portable zip, in
# build/windows/dist/. Prints their paths and sizes.
#   scripts/build-windows.sh         configure, build, package
#   JOBS=N scripts/build-windows.sh  with N parallel compile jobs (default 8)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset windows
cmake --build --preset windows -j"${JOBS:-8}" --target windows-packages
dist=$PWD/build/windows/dist
for made in "$dist"/Quillrest-*-win64-setup.exe "$dist"/Quillrest-*-win64-portable.zip; do
  printf '%s  %s bytes\n' "$made" "$(stat -c %s "$made")"
done
