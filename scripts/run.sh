#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it in the current
# desktop session (it lives in the tray; "退出" in its menu ends it). Without a
# desktop (no DISPLAY) the program says so in one line and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset default >/dev/null
# Only the program and what it loads; scripts/test.sh builds the rest.
cmake --build --preset default -j "$(nproc)" --target quillrest
exec build/default/bin/quillrest
