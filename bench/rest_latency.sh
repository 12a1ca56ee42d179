#!/usr/bin/env bash
# rest_latency.sh [BIN_DIR] [RESTS] [PRESSES] [home|company] - how soon the rest windows are on screen.
#
#   bench/rest_latency.sh build/default/bin 3 10 home
#
# Measured from outside, on a private headless desktop (home mode unless told otherwise, with a
# private sound server so that the rest music starts as it would), by tests/e2e/xprobe.py:
#   - the lock screen: from the tick that starts the rest to its window mapped and to its first
#     picture on screen (home: black corners, red countdown pixels in the middle; company: red
#     countdown pixels in the bottom-right corner). The tick is the
#     reminder's map plus 15 s: the reminder opens on the tick 15 s before the rest, so the figure
#     leaves out only the reminder's own delay after its tick. RESTS rests (default 3), 16 s of
#     work and 4 s of rest each.
#   - the question window: from Ctrl+Alt+U sent through XTest to its window mapped and drawn at
#     the centre of the primary monitor; PRESSES times (default 10), Escape in between; always
#     in home mode, whose black lock screen tells the question window apart.
# Prints each figure and the median; stops everything by PID.
set -Eeu
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin_dir=$(cd "${1:-$repo/build/default/bin}" && pwd)
rests=${2:-3}
presses=${3:-10}
mode=${4:-home}
trap 'echo "rest_latency: failed at line $LINENO: $BASH_COMMAND" >&2' ERR

. "$repo/tests/e2e/lab-env.sh"
. "$repo/tests/e2e/program-probe.sh"
. "$repo/tests/e2e/rest-probe.sh"

median() { sort -n | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

LAB_PULSE=${LAB_PULSE:-1} lab_up
program_prepare "$bin_dir" 16 4 "$mode"
# The probe listens before the program starts, so that it sees the first reminder map.
xprobe rest-latency "$mode" >"$LAB_DIR/rest-1.txt" 2>&1 &
probe=$!
sleep 0.3
program_start
lab_wait 10 icon_count_is 1 || { echo "rest_latency: no tray icon" >&2; exit 1; }
for i in $(seq 1 "$rests"); do
  wait "$probe" || { echo "rest_latency: $(cat "$LAB_DIR/rest-$i.txt")" >&2; exit 1; }
  cat "$LAB_DIR/rest-$i.txt"
  if [ "$i" -lt "$rests" ]; then
    lab_wait 10 lock_gone
    xprobe rest-latency "$mode" >"$LAB_DIR/rest-$((i + 1)).txt" 2>&1 &
    probe=$!
  fi
done
lab_stop_pid "$QR_PID"
lab_wait 5 dock_viewable || true

# A long rest for the presses.
program_prepare "$bin_dir" 16 120 home
program_start
lab_wait 10 icon_count_is 1 || { echo "rest_latency: no tray icon" >&2; exit 1; }
lab_wait 25 lock_shown || { echo "rest_latency: no lock screen" >&2; exit 1; }
sleep 1.5
xprobe hotkey-latency "$presses" | tee "$LAB_DIR/hotkey.txt"
rest_lines=$(cat "$LAB_DIR"/rest-*.txt)
hotkey_lines=$(cat "$LAB_DIR/hotkey.txt")
lab_down

echo "median of $rests: lock screen mapped $(awk '{print $4}' <<<"$rest_lines" | median) ms," \
  "drawn $(awk '{print $7}' <<<"$rest_lines" | median) ms after the rest was due"
echo "median of $presses: question window mapped $(awk '{print $4}' <<<"$hotkey_lines" | median) ms," \
  "drawn $(awk '{print $7}' <<<"$hotkey_lines" | median) ms after Ctrl+Alt+U"
