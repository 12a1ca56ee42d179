#!/usr/bin/env bash
# Installs what is missing and builds the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
echo "Built into build/default/bin. The tray program itself arrives with a later change."
