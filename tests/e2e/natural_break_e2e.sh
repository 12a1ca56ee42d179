#!/usr/bin/env bash
# natural_break_e2e.sh BIN_DIR - natural breaks on a private headless desktop.
#
# A copy of the program with natural breaks on, 20 s of work and a 4 s rest. Input every half
# second (xdotool) for 12 s, then none for 7 s: the work period starts over, so no rest comes at
# 20 s; with input again the rest comes about 20 s after it. After the rest, no input for 25 s:
# the time away is no work, so no second rest comes. Prints one line per check and
# "N passed, N failed"; exits 1 on any failure.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bin_dir=${1:-}
. "$here/checks.sh"

need_program_in "$bin_dir"

. "$here/lab-env.sh"
. "$here/program-probe.sh"
. "$here/rest-probe.sh"
_lab_need xdotool xprop xwininfo || {
  fail=1
  finish
}
lab_up || {
  fail_and_finish "the headless desktop did not start"
}

input_pid=
# A user at work: the pointer moves every half second.
start_input() {
  (while :; do
    xdotool mousemove_relative -- 1 0
    sleep 0.5
    xdotool mousemove_relative -- -1 0
    sleep 0.5
  done) &
  input_pid=$!
}
stop_input() {
  [ -n "$input_pid" ] && kill "$input_pid" 2>/dev/null
  wait "$input_pid" 2>/dev/null
  input_pid=
}
trap stop_input EXIT

logged() { grep -q "$1" "$LAB_DIR/quillrest.log"; }
no_lock_for() {  # no_lock_for SECONDS : no rest screen shows in that time
  ! lab_wait "$1" lock_shown
}

program_prepare "$bin_dir" 20 4
sed -i 's|^</profile>\r$| <naturalBreaks>1</naturalBreaks>\r\n</profile>\r|' "$QR_APP/profile/Quillrest.xml"
start_input
program_start
check "the program starts with its tray icon" lab_wait 10 icon_count_is 1 || finish
sleep 12
stop_input
check "no input for the rest time is a natural break" lab_wait 15 logged "natural break: no input for 4 seconds"
sleep 3
start_input
# Without the break the rest would have come 20 s after the start.
check "the work period started over: no rest 20 s after the start" no_lock_for 12
check "with input again the rest comes" lab_wait 25 lock_shown
stop_input
check "the rest ends after its time" lab_wait 15 lock_gone
check "away after the rest, no work is counted: no second rest" no_lock_for 25
finish
