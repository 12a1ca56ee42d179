#!/usr/bin/env bash
# Checks the layers' includes, installs what is missing, then builds and tests
# every preset: the Linux ones, then the Windows cross build with its tests
# under Wine.
# Usage: scripts/test.sh [PRESET...]   (default: default asan debug tsan windows)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/check-layers.sh
bash scripts/install-deps.sh

presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(default asan debug tsan windows)
jobs=$(nproc)

for preset in "${presets[@]}"; do
  echo "== preset $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
echo "== all presets passed: ${presets[*]}"
