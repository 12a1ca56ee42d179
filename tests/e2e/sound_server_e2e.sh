#!/usr/bin/env bash
# sound_server_e2e.sh MODE BIN_DIR - the program keeps time when its sounds cannot be played.
#
#   home, company  the private sound server is stopped (SIGSTOP) once the program runs; a work
#                  period and a rest go by in that mode (home: the notice, the rest music and the
#                  end sound; company: the end tone), and Exit (SIGTERM) follows
#   fifo, dev-zero the settings name a FIFO that nobody writes, or /dev/zero, as the rest music;
#                  the end sound (the default file) is still heard after the rest
# Every mode: the one-second ticks (the "tick" lines of --verbose) stay within 50 ms of the wall clock
# from the first tick of the period looked at, no tick is missing, and Exit ends the program
# with 0 within 2 s. The stopped server is let go again at the end.
# Prints one line per check and "N passed, N failed"; exits 1 on any failure.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mode=${1:-}
bin_dir=${2:-}
. "$here/checks.sh"

case $mode in
  home | company | fifo | dev-zero) ;;
  *) fail_and_finish "the mode: '$mode' is none of home, company, fifo, dev-zero" ;;
esac
need_program_in "$bin_dir"

. "$here/lab-env.sh"
. "$here/program-probe.sh"
. "$here/rest-probe.sh"
_lab_need xdotool xprop xwininfo pactl sox /usr/bin/python3 || {
  fail=1
  finish
}

WORK=17
REST=6
# The tick times (seconds since 1970, to the millisecond) the program logged from wall-clock time
# FROM_NS on. The log's time stamps are local time, and the program runs with TZ=UTC.
ticks_since() {
  awk -v from="$1" '
    function epoch(date, time,   d, t, y, m) {
      split(date, d, "-")
      split(time, t, ":")
      y = d[1]; m = d[2]
      if (m <= 2) {y--; m += 12}
      return (365 * y + int(y / 4) - int(y / 100) + int(y / 400) + int((153 * (m - 3) + 2) / 5) + d[3] - 719469) \
        * 86400 + t[1] * 3600 + t[2] * 60 + t[3]
    }
    $3 == "debug:" && $4 == "tick" && NF == 4 {
      at = epoch($1, $2)
      if (at * 1e9 >= from) printf "%.3f\n", at
    }' "$LAB_DIR/quillrest.log"
}

# Each tick within 50 ms of whole seconds after the first one, and one tick for every second.
ticks_keep_time() {  # ticks_keep_time FROM_NS TO_NS
  ticks_since "$1" | awk -v to="$2" '
    NR == 1 {first = $1}
    $1 * 1e9 <= to {
      n = NR
      off = ($1 - first - (NR - 1)) * 1000
      if (off > worst || -off > worst) worst = off < 0 ? -off : off
      if (off > 50 || off < -50) late = late sprintf(" #%d %+.0f ms", NR - 1, off)
      last = $1
    }
    END {
      span = last - first
      if (n < 2) {print "  fewer than two ticks were seen" > "/dev/stderr"; exit 1}
      printf "  (%d ticks over %.1f s, the worst %.1f ms off)\n", n, span, worst
      if (late != "") {print "  ticks off by more than 50 ms:" late > "/dev/stderr"; exit 1}
      if (n - 1 < int(span + 0.5)) {print "  ticks missing: " n " over " span " s" > "/dev/stderr"; exit 1}
    }'
}

exits_within_two_seconds() {
  local start rc took
  start=$(now_ns)
  kill -TERM "$QR_PID"
  lab_wait 5 program_gone
  took=$((($(now_ns) - start) / 1000000))
  wait "$QR_PID"
  rc=$?
  echo "  (Exit took $took ms, exit code $rc)"
  [ "$took" -le 2000 ] && [ "$rc" -eq 0 ]
}

add_setting() {  # add_setting KEY VALUE : one more element in the prepared settings file
  sed -i "s|^</profile>|<$1>$2</$1>\r\n</profile>|" "$QR_APP/profile/Quillrest.xml"
}

start_program() {  # start_program MODE [KEY VALUE]...
  program_prepare "$bin_dir" "$WORK" "$REST" "$1" || fail_and_finish "the program could not be set up"
  shift
  while [ $# -ge 2 ]; do
    add_setting "$1" "$2"
    shift 2
  done
  program_start --verbose
  QR_STARTED=$(now_ns)
  check "the program starts and its tray icon embeds" lab_wait 10 icon_count_is 1 || finish
}

# The rest comes and goes at its time: the lock screen opens by the end of the work period and
# closes by the end of the rest (with a few seconds for start-up and a busy machine).
rest_comes_and_goes() {
  check "the lock screen opens when the work period is over" \
    lab_wait $((WORK + 6 - ($(now_ns) - QR_STARTED) / 1000000000)) lock_shown
  check "the lock screen closes when the rest is over" lab_wait $((REST + 5)) lock_gone
  END_T=$(now_ns)
}

server_answers() { timeout 5 pactl info >/dev/null 2>&1; }

run_frozen() {
  local frozen
  LAB_PULSE=1 lab_up || fail_and_finish "the headless desktop did not start"
  start_program "$mode"
  # The sound instance has been made by now; the server stops in the middle of the session.
  sleep 1
  kill -STOP "$LAB_PULSE_PID"
  frozen=$(now_ns)
  check "the sound server is stopped" bash -c '! timeout 1 pactl info >/dev/null 2>&1' || finish
  rest_comes_and_goes
  # The end sound or tone falls due as the rest ends: the ticks after it count too.
  sleep 3
  check "every tick with the server stopped came at its time" ticks_keep_time "$frozen" "$(now_ns)"
  check "Exit ends the program within 2 s, the server still stopped" exits_within_two_seconds
  kill -CONT "$LAB_PULSE_PID"
  check "the sound server goes on after SIGCONT" server_answers
}

# The end sound (the default bells, from 523 Hz up) in the 2 s after the rest.
end_sound_heard() {
  local at level
  at=$(record_offset "$END_T")
  level=$(rms_db "$RECORDING" "$(awk -v a="$at" 'BEGIN {print a - 0.5}')" 2.5 sinc 450-1700)
  db_above "$level" -45 || {
    echo "  from $at s of the recording: $level dB between 450 and 1700 Hz, wanted the end sound" >&2
    return 1
  }
}

run_bad_path() {
  local music=/dev/zero
  LAB_PULSE=1 lab_up || fail_and_finish "the headless desktop did not start"
  if [ "$mode" = fifo ]; then
    music=$LAB_DIR/music.fifo
    mkfifo "$music"
  fi
  RECORDING=$LAB_DIR/sound.raw
  lab_record_start "$RECORDING" || fail_and_finish "the recording of the null sink did not start"
  start_program home relaxMusic "$music"
  rest_comes_and_goes
  sleep 3
  lab_record_stop
  check "every tick came at its time" ticks_keep_time "$QR_STARTED" "$(now_ns)"
  check "the end sound still plays after the rest" end_sound_heard
  check "Exit ends the program within 2 s" exits_within_two_seconds
}

case $mode in
  home | company) run_frozen ;;
  fifo | dev-zero) run_bad_path ;;
esac
finish
