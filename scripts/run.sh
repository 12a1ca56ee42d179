#!/usr/bin/env bash
# Installs what building and running needs, builds the program alone (preset
# "run": no tests) and starts it in the current desktop session (it lives in the
# tray; "退出" in its menu ends it). Without a desktop (no DISPLAY) the program
# says so in one line and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --run
cmake --preset run >/dev/null
cmake --build --preset run -j "$(nproc)"
exec build/run/bin/quillrest
