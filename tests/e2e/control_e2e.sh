#!/usr/bin/env bash
# control_e2e.sh BIN_DIR - the program controlled from outside over a private session bus, on a
# private headless desktop.
#
# 40 s of work, 8 s of rest, company mode. Without a running copy a command says so (exit 1);
# the copy takes net.korrimand.Quillrest, introspectable; --status during work, the reminder and
# the rest, --status --json read by python3; --delay 5m and --delay-period move the next rest;
# --rest-now opens the lock screen and the RestStarted and RestEnded signals go out; a second
# plain start shows the running copy's status window and ends with 0 (one tray icon still);
# --new-instance runs beside it without the name; a stopped copy gives "did not answer" (exit 2)
# within the timeout, to a command and to a start; --quit during a rest ends the copy with 0 and
# the panel comes back; without a session bus the program runs on its own.
# Prints one line per check and "N passed, N failed"; exits 1 on any failure.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bin_dir=${1:-}
. "$here/checks.sh"

need_program_in "$bin_dir"

. "$here/lab-env.sh"
. "$here/program-probe.sh"
. "$here/rest-probe.sh"
_lab_need xdotool xprop xwininfo gdbus dbus-monitor /usr/bin/python3 || {
  fail=1
  finish
}
lab_up || {
  fail_and_finish "the headless desktop did not start"
}

c_name=net.korrimand.Quillrest
c_path=/net/korrimand/Quillrest
c_interface=net.korrimand.Quillrest1

qr_run() {
  HOME=$QR_HOME XDG_CONFIG_HOME=$QR_HOME/.config LANG=C.UTF-8 TZ=UTC QT_QPA_PLATFORM=xcb \
    timeout 30 "$QR_APP/quillrest" "$@"
}
. "$here/command-probe.sh"

# One field of --status --json, read by python3.
json_field() {  # json_field NAME
  qr --status --json
  [ "$rc" -eq 0 ] && python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$LAB_DIR/out" "$1"
}
state_is() { [ "$(json_field state)" = "$1" ]; }
json_adds_up() {  # the worked and the remaining seconds add up to the work length
  qr --status --json
  python3 - "$LAB_DIR/out" "$1" <<'PY'
import json, sys
status = json.load(open(sys.argv[1]))
keys = {"state", "worked_seconds", "seconds_to_rest", "rest_seconds_left"}
assert set(status) == keys, status
assert status["state"] == "working", status
assert status["worked_seconds"] + status["seconds_to_rest"] == int(sys.argv[2]), status
assert status["rest_seconds_left"] == 0, status
PY
}
to_rest_at_least() { [ "$(json_field seconds_to_rest)" -ge "$1" ]; }
introspection_ok() {
  local xml
  xml=$(gdbus introspect --session --dest "$c_name" --object-path "$c_path" --xml) || return 1
  for want in "interface name=\"$c_interface\"" 'interface name="org.freedesktop.DBus.Introspectable"' \
    'method name="Status"' 'method name="Delay"' 'method name="DelayPeriod"' 'method name="RestNow"' \
    'method name="Quit"' 'method name="ShowStatusWindow"' 'signal name="RestStarted"' 'signal name="RestEnded"'; do
    grep -qF "$want" <<<"$xml" || {
      echo "  missing in the introspection: $want" >&2
      return 1
    }
  done
}
name_owner_pid() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.GetConnectionUnixProcessID "$c_name" 2>/dev/null | sed -n 's/^(uint32 \([0-9]*\),)$/\1/p'
}
name_owned_by() { [ "$(name_owner_pid)" = "$1" ]; }
# Taken without queueing: a later copy never waits in line for the name.
one_owner_queued() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.ListQueuedOwners "$c_name" | grep -Eqx "\(\['[^']+'\],\)"
}
name_gone() { ! lab_has_bus_name "$c_name"; }
signal_seen() {  # signal_seen MEMBER VALUE
  grep -A1 "member=$1\$" "$LAB_DIR/signals" | grep -qF "$2"
}
name_before_icon() {
  awk '/serving the session.s commands/ {n = NR} /tray icon:/ {t = NR} END {exit !(n && t && n < t)}' "$LAB_DIR/quillrest.log"
}
log_says() { grep -qF "$2" "$LAB_DIR/$1"; }  # log_says FILE TEXT
# A command's time: it must come back within the answer timeout and some slack.
within() {  # within SECONDS CODE ARGUMENT...
  local limit=$1 started took
  shift
  started=$(date +%s)
  exits_with "$@" || return 1
  took=$(($(date +%s) - started))
  [ "$took" -le "$limit" ] || echo "  took $took s" >&2
  [ "$took" -le "$limit" ]
}

program_prepare "$bin_dir" 40 8 company || {
  fail=1
  finish
}

check "without a running copy --status exits with 1" exits_with 1 --status
check "  and says so" grep -q "no copy of Quillrest runs in this session" "$LAB_DIR/err"
check "a bad duration is a usage error (64)" exits_with 64 --delay 5x
check "an unknown option is a usage error (64)" exits_with 64 --bogus

dbus-monitor --session "type='signal',interface='$c_interface'" >"$LAB_DIR/signals" 2>&1 &
LAB_PIDS+=("$!")
program_start --verbose
started=$(date +%s)
first=$QR_PID
check "the program takes the session's name" lab_wait 10 lab_has_bus_name "$c_name"
check "  as its own process" name_owned_by "$first"
check "exactly one tray icon embeds" lab_wait 10 icon_count_is 1
check "  the name was taken before the icon came" name_before_icon
check "the interface is introspectable" introspection_ok

check "--status during work: one line" status_line_is 'working: worked [0-9]+:[0-9]{2}, next rest in [0-9]+:[0-9]{2}'
check "--status --json: worked + to the rest = 40 s" json_adds_up 40

# The reminder comes 15 s before the rest, 25 s after the start.
check "--status during the reminder" lab_wait $((started + 38 - $(date +%s))) state_is reminder
check "  as its line" status_line_is 'reminder: worked 0:[0-9]{2}, next rest in 0:[0-9]{2}'
check "--delay 5m answers" exits_with 0 --delay 5m
check "  the rest is 5 minutes further off" lab_wait 5 to_rest_at_least 300
check "  the reminder has gone" lab_wait 5 reminder_gone
before=$(json_field seconds_to_rest)
check "--delay-period answers" exits_with 0 --delay-period
check "  a work time further off" lab_wait 5 to_rest_at_least $((before + 38))

check "--rest-now answers" exits_with 0 --rest-now
check "  the lock screen opens" lab_wait 10 lock_shown
check "  the panel is withdrawn" lab_wait 5 dock_withdrawn
check "--status during the rest" status_line_is 'rest: rest left 0:0[0-8]'
check "  state rest in the JSON" state_is rest
check "the RestStarted signal, with the rest time" lab_wait 5 signal_seen RestStarted "uint32 8"
check "the rest ends after its 8 s" lab_wait 15 lock_gone
check "the RestEnded signal: taken" lab_wait 5 signal_seen RestEnded '"taken"'
check "  the panel is back" lab_wait 5 dock_viewable

check "a second plain start ends with 0" within 10 0
check "  the running copy shows its status window" lab_wait 10 status_shown
check "  still one tray icon" icon_count_is 1
check "  the running copy still holds the name" name_owned_by "$first"
check "  and no other copy waits for it" one_owner_queued

QR_LOG=second.log program_start --new-instance
second=$QR_PID
QR_PID=$first
check "--new-instance starts a second copy" lab_wait 10 lab_alive "$second"
check "  which says it takes no commands" lab_wait 10 log_says second.log "takes no commands from outside"
check "  the name stays with the first copy" name_owned_by "$first"
kill -TERM "$second"
check "  the second copy ends on SIGTERM" lab_wait 10 _lab_gone "$second"

kill -STOP "$first"
check "a stopped copy: --status exits with 2 within the timeout" within 10 2 --status
check "  and says it did not answer" grep -q "did not answer" "$LAB_DIR/err"
check "a stopped copy: a plain start exits with 2" within 10 2
check "  and says so" grep -q "already runs in this session but did not answer" "$LAB_DIR/err"
kill -CONT "$first"
check "the copy answers again once it goes on" lab_wait 10 exits_with 0 --status

check "--rest-now once more" exits_with 0 --rest-now
check "  the lock screen opens" lab_wait 10 lock_shown
check "--quit during the rest answers" exits_with 0 --quit
check "  the program ends with exit code 0" exited_with_zero
check "  the panel is back" lab_wait 5 dock_viewable
check "  the name is free" lab_wait 5 name_gone
check "after it --status exits with 1" exits_with 1 --status

DBUS_SESSION_BUS_ADDRESS=unix:path=$LAB_DIR/no-bus QR_LOG=no-bus.log program_start --verbose
check "without a session bus the program starts as before" lab_wait 10 icon_count_is 1
check "  and its log says it runs on its own" log_says no-bus.log "this copy runs on its own"
kill -TERM "$QR_PID"
check "  it ends with 0 on SIGTERM" exited_with_zero

finish
