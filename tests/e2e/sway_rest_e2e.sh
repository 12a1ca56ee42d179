#!/usr/bin/env bash
# sway_rest_e2e.sh BIN_DIR POINTER_TOOL - a rest in a Wayland session: headless sway with two outputs, swaybar,
# XWayland, and a native terminal (foot) whose shell writes every key it gets into a file. The
# program (20 s work, 15 s rest, home mode) runs as the session's user, on XWayland.
#   the start log names the layer shell; the reminder shows in its corner and leaves the keys to
#   the terminal; the lock screen covers both outputs (grim: black over the green background, the
#   bar included); the outputs are switched off and a key switches them on again; keys typed
#   during the rest, also after the compositor's own focus binding, never reach the terminal, and
#   the compositor's own bindings do not run during the rest (Mod4+Return), only before and after it;
#   Ctrl+Alt+U opens the question over the lock, a click on its Cancel closes it (POINTER_TOOL:
#   tests/wayland's virtual pointer), the right answer to a new one ends the rest, and the
#   terminal has the focus and the keys again; SIGTERM ends the program with 0.
# Prints one line per check and "N passed, N failed"; exits 1 on any failure.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bin_dir=${1:-}
SWAY_POINTER_TOOL=${2:-}
. "$here/checks.sh"
need_program_in "$bin_dir"
[ -x "$SWAY_POINTER_TOOL" ] || fail_and_finish "the pointer tool: '$SWAY_POINTER_TOOL' is no program"
. "$here/lab-env.sh"
. "$here/program-probe.sh"
. "$here/rest-probe.sh"
. "$here/shell-sway.sh"
_lab_need foot xdotool /usr/bin/python3 || fail_and_finish "the tools"

LAB_OUTPUTS=2
sway_lab_up || fail_and_finish "the sway session"
# The accessibility bus belongs to the session's user: the question's factors are read as that user.
atspi() { sway_run /usr/bin/python3 "$QR_PROBE_DIR/atspi_texts.py" "$QR_PID"; }

typed=$LAB_DIR/typed.txt
: >"$typed"
chmod 666 "$typed"
lab_spawn sway_run foot -a native-term sh -c "stty -icanon -echo; exec cat >'$typed'"
term_mapped() { swaymsg -t get_tree | grep -q '"app_id": "native-term"'; }
lab_wait 10 term_mapped || fail_and_finish "foot did not appear"
swaymsg -q '[app_id="native-term"] focus'
typed_is() { [ "$(cat "$typed")" = "$1" ]; }
typed_nothing() {
  [ ! -s "$typed" ] || {
    echo "  the terminal got '$(cat "$typed")'" >&2
    return 1
  }
}
sleep 0.5
wtype ok
check "the terminal gets typed keys before the rest" lab_wait 3 typed_is ok
: >"$typed"
binding=$LAB_DIR/binding.txt
: >"$binding"
chmod 666 "$binding"
binding_ran() { [ "$(wc -l <"$binding")" -eq "$1" ]; }
wtype -M logo -k Return -m logo
check "the compositor runs its own binding before the rest" lab_wait 3 binding_ran 1

program_prepare "$bin_dir" 20 15 home || fail_and_finish "the program's copy"
chown -R 65534:65534 "$QR_APP" "$QR_HOME"
# Read by the session's user: the copy in the lab folder.
cp "$here/lsan-qt-sni.supp" "$LAB_DIR/"
QR_RUNAS="${SWAY_RUNAS[*]} env WAYLAND_DEBUG=1 LSAN_OPTIONS=suppressions=$LAB_DIR/lsan-qt-sni.supp" program_start --verbose
started=$(date +%s)
check "the start log says that rests hold the keyboard through the layer shell" \
  lab_wait 5 grep -q "rests hold the keyboard: yes (layer shell); display power: yes (output power)" \
  "$LAB_DIR/quillrest.log"

shot=$LAB_DIR/shot.png
black_share() {  # black_share X Y W H : of the screenshot just taken
  /usr/bin/python3 "$here/screen_share.py" "$shot" "$@" 000000
}
covered() {  # covered X Y W H [MIN] : at least MIN % of the rectangle black (default 99: all but the countdown)
  sway_shot "$shot" || return 1
  local share
  share=$(black_share "$1" "$2" "$3" "$4")
  awk -v s="$share" -v m="${5:-99}" 'BEGIN {exit !(s >= m)}' || {
    echo "  $share % black at $*" >&2
    return 1
  }
}
uncovered() {  # uncovered X Y W H : less than half of it black
  sway_shot "$shot" || return 1
  awk -v s="$(black_share "$@")" 'BEGIN {exit !(s < 50)}'
}
# sway's headless outputs cannot be switched off (its own "output * dpms off" fails the same way):
# the requests on the wire tell, as libwayland prints them (WAYLAND_DEBUG=1).
outputs_asked() {  # outputs_asked 0|1 : both outputs asked for that power mode (0 off, 1 on)
  [ "$(grep -cE "zwlr_output_power_v1@[0-9]+\.set_mode\($1\)" "$LAB_DIR/quillrest.log")" -eq 2 ]
}

# The reminder: in the first output's bottom-right corner, above the terminal, keys still the terminal's.
corner_black() {
  local x y w h
  read -r _ x y w h < <(program_popups | awk '$4 < 300 && $5 < 150')
  # Its countdown takes a few per cent.
  [ -n "${h:-}" ] && covered "$x" "$y" "$w" "$h" 85
}
if check "the reminder comes before the rest" lab_wait 20 reminder_shown; then
  check "it shows on the overlay in the corner" lab_wait 3 corner_black
  wtype r
  check "and leaves the keys to the terminal" lab_wait 3 typed_is r
  : >"$typed"
fi

lab_wait 30 lock_shown || fail_and_finish "no lock screen $(($(date +%s) - started)) s after the start"
check "the lock screen covers the first output, its bar included" lab_wait 3 covered 0 0 1280 800
check "the lock screen covers the second output" lab_wait 3 covered 1280 0 1280 800
check "the outputs are switched off during the rest" lab_wait 10 outputs_asked 0
wtype -k Shift_L
check "a key switches them on again" lab_wait 3 outputs_asked 1
wtype abc
sleep 0.5
check "keys typed during the rest do not reach the terminal" typed_nothing
# The compositor's own binding moves the focus to the terminal; the lock keeps the keys.
wtype -M logo -k f -m logo
sleep 0.3
wtype xyz
sleep 0.5
check "nor after the compositor's focus binding" typed_nothing
wtype -M logo -k Return -m logo
sleep 0.5
check "the compositor's own bindings do not run during the rest" binding_ran 1

wtype -M ctrl -M alt -k u -m alt -m ctrl
check "Ctrl+Alt+U opens the question" lab_wait 3 question_shown
question_drawn() { uncovered 480 335 320 130; }
check "the question shows over the lock screen" lab_wait 3 question_drawn
cancel_centre() {  # the Cancel button's centre, from its accessible rectangle
  question_objects | awk -F'\t' '$3 == "Cancel" {split($5, r, ","); print r[1] + int(r[3] / 2), r[2] + int(r[4] / 2); exit}'
}
has_cancel() { [ -n "$(cancel_centre)" ]; }
if check "the question's Cancel button is on the accessibility bus" lab_wait 5 has_cancel; then
  read -r cx cy < <(cancel_centre)
  sway_click "$cx" "$cy"
  check "a click on Cancel closes the question" lab_wait 3 question_gone
  wtype -M ctrl -M alt -k u -m alt -m ctrl
  check "Ctrl+Alt+U opens a new one" lab_wait 3 question_shown
fi
lab_wait 5 question_has_factors || fail_and_finish "the question's factors could not be read: $(question_objects | head -5)"
read -r a b < <(question_factors)
wtype "$((a * b))"
wtype -k Return
check "the right answer ends the rest" lab_wait 5 lock_gone
check "the screen shows the desktop again" lab_wait 3 uncovered 0 0 2560 800
term_focused() { [ "$(focused_app)" = native-term ]; }
check "the terminal has its focus back" lab_wait 3 term_focused
wtype ok
check "and gets the keys again" lab_wait 3 typed_is ok
wtype -M logo -k Return -m logo
check "the compositor runs its own binding again" lab_wait 3 binding_ran 2

kill -TERM "$QR_PID"
check "SIGTERM ends the program with 0" exited_with_zero 10
finish
