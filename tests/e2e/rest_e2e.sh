#!/usr/bin/env bash
# rest_e2e.sh MODE BIN_DIR - the rest on a private headless desktop, checked from outside.
#
#   home       20 s work, 15 s rest, home mode, with a private sound server: the corner reminder
#              (black), that it never takes the keyboard, the lock screen (black, countdown in the
#              middle), the panel withdrawn, the task manager minimised, a full-screen window and a
#              notification kept below, the display blanked on the sixth second, the rest music and
#              the end sound; a second rest: keys that change nothing, Ctrl+Alt+U and the question
#              window, a wrong answer, Escape, a new question, the right answer ending the rest
#   company    20 s work, 10 s rest, company mode: the reminder (dialog grey), the lock screen showing
#              the desktop frozen as it was (the panel included) with the countdown in the corner,
#              a question window left open that goes with the rest, no music, the 500 Hz tone at
#              the end
#   monitors   two monitors side by side: the reminder and the countdown on the primary one, the
#              lock screen over both, the question window centred on the primary one
#   kill       SIGKILL during a rest, then a new start puts the panel back; SIGTERM during a rest
#              ends the program with 0 and puts the panel back
# Prints one line per check and "N passed, N failed"; exits 1 on any failure.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mode=${1:-}
bin_dir=${2:-}
. "$here/checks.sh"

# Unlike the shared check: a failed lab_wait runs its command once more, so that it says what it
# saw, and the script goes on.
check() {  # check NAME CMD... : CMD is a function or a program, never a string for sh -c
  local name=$1
  shift
  if "$@"; then
    echo "ok   - $name"
    pass=$((pass + 1))
  else
    echo "FAIL - $name"
    fail=$((fail + 1))
    [ "$1" = lab_wait ] && "${@:3}" >/dev/null
  fi
  return 0
}

give_up() {  # a step that the next checks need went wrong: that is a failure of its own
  echo "FAIL - $1"
  fail=$((fail + 1))
  return 1
}

case $mode in
  home | company | monitors | kill) ;;
  *)
    fail_and_finish "the mode: '$mode' is none of home, company, monitors, kill"
    ;;
esac
need_program_in "$bin_dir"

. "$here/lab-env.sh"
. "$here/program-probe.sh"
. "$here/rest-probe.sh"
tools=(xdotool xprop xwininfo xrandr xterm /usr/bin/python3)
case $mode in
  home) tools+=(sox notify-send) ;;
  company) tools+=(sox import convert compare) ;;
esac
_lab_need "${tools[@]}" || {
  fail=1
  finish
}

# Pieces of the screen and of the clock that the checks share.
secs_since() { awk -v a="$1" -v b="$(now_ns)" 'BEGIN {printf "%.1f", (b - a) / 1e9}'; }
wait_until_ns() {  # sleeps until that wall-clock time (no sleep when it has passed)
  local left=$(($1 - $(now_ns)))
  [ "$left" -gt 0 ] && sleep "$(awk -v n="$left" 'BEGIN {printf "%.3f", n / 1e9}')"
  return 0
}
seconds_left_until() {  # whole seconds (at least 1) until that wall-clock time
  local left=$((($1 - $(now_ns)) / 1000000000 + 1))
  echo $((left > 1 ? left : 1))
}
in_range() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN {exit !(v >= lo && v <= hi)}'; }

# ---- the program and its windows -------------------------------------------------------------

start_program() {  # start_program WORK REST MODE
  program_prepare "$bin_dir" "$1" "$2" "$3" || {
    fail=$((fail + 1))
    finish
  }
  program_start
  QR_STARTED=$(now_ns)
  check "the program starts and its tray icon embeds" lab_wait 10 icon_count_is 1
}

# A terminal that the user types into: it must keep the keyboard while the reminder is up.
start_typing_window() {
  TYPED_FILE=$LAB_DIR/typed.txt
  : >"$TYPED_FILE"
  # shellcheck disable=SC2016 # the terminal's shell expands it
  lab_spawn xterm -T quillrest-typing -geometry 60x10+40+40 -e sh -c 'exec cat >"$1"' sh "$TYPED_FILE"
  lab_wait 10 window_titled quillrest-typing >/dev/null
  TYPING_WINDOW=$(window_titled quillrest-typing)
}
typing_window_focused() { [ -n "${TYPING_WINDOW:-}" ] && [ "$(xdotool getwindowfocus)" = "$TYPING_WINDOW" ]; }

typed_text_arrived() {
  local want=$1
  [ "$(cat "$TYPED_FILE")" = "$want" ] || {
    echo "  typed '$want', the terminal got '$(cat "$TYPED_FILE")'" >&2
    return 1
  }
}

reminder_flush_in_corner() {  # x + w = right and y + h = bottom of the primary monitor
  local x y w h px py pw ph
  read -r x y w h < <(window_rect "$REMINDER")
  read -r px py pw ph < <(primary_rect)
  [ $((x + w)) -eq $((px + pw)) ] && [ $((y + h)) -eq $((py + ph)) ] || {
    echo "  reminder at ${w}x${h}+$x+$y, primary monitor ${pw}x${ph}+$px+$py" >&2
    return 1
  }
}
no_frame() { window_override "$1" && [ $(($(top_level_of "$1"))) -eq $(($1)) ]; }

# Red digits on the background of the mode: black at home, the dialog's grey in the company.
reminder_painted() {
  local background=$1 x y w h out red back
  read -r x y w h < <(window_rect "$REMINDER")
  out=$(colours "$x" "$y" "$w" "$h")
  red=$(count_of red "$out")
  back=$(count_of "$background" "$out")
  [ "$red" -gt 10 ] && [ $((back * 10)) -ge $((w * h * 6)) ] || {
    echo "  reminder ${w}x${h}: $out (wanted red digits on $background)" >&2
    return 1
  }
}
reminder_digits_width() {  # the width of the red digits now
  local x y w h box
  read -r x y w h < <(window_rect "$REMINDER")
  box=$(redbox_of "$(colours "$x" "$y" "$w" "$h")")
  [ "$box" != "none" ] && [ -n "$box" ] || return 1
  awk '{print $3 - $1}' <<<"$box"
}
digits_narrower() {  # two digits, then one: the count went below 10
  [ -n "$1" ] && [ -n "$2" ] && [ $(($2 * 4)) -lt $(($1 * 3)) ] || {
    echo "  digits ${1:-?} px wide at first, ${2:-?} px later" >&2
    return 1
  }
}

# The reminder, from its appearance 15 s before the rest to the start of the rest.
check_reminder() {  # check_reminder BACKGROUND WORK
  local background=$1 work=$2 first later text="quillrest keeps the keyboard 123"
  local due=$((QR_STARTED + work * 1000000000))
  check "the reminder appears 15 s before the rest" lab_wait $(($(seconds_left_until "$due") - 10)) reminder_shown
  REMINDER=$(reminder_window) || give_up "the reminder went before it could be looked at" || return
  REMINDER_SEEN=$(now_ns)
  echo "  (reminder $(printf '0x%x' "$REMINDER") $(window_rect "$REMINDER") seen $(secs_since "$QR_STARTED") s after the start)"
  # Counted from the program's start; its own start-up comes on top.
  check "... at its time, neither early nor late" in_range "$(((REMINDER_SEEN - QR_STARTED) / 1000000))" \
    $(((work - 15 - 1) * 1000)) $(((work - 15 + 3) * 1000))
  check "the reminder has no window manager frame (override-redirect)" no_frame "$REMINDER"
  check "the reminder sits flush in the bottom-right corner of the primary monitor" reminder_flush_in_corner
  check "the reminder shows red digits on $background" lab_wait 2 reminder_painted "$background"
  first=$(reminder_digits_width)
  if [ -n "${TYPING_WINDOW:-}" ]; then
    check "the terminal still has the keyboard focus" typing_window_focused
    xdotool type --delay 40 "$text"
    check "the reminder is still up after the typing" reminder_shown
    check "the keyboard focus did not move" typing_window_focused
    xdotool key Return
    check "everything typed reached the terminal" lab_wait 3 typed_text_arrived "$text"
  fi
  # Eight seconds after it opened the count is down to single digits.
  wait_until_ns $((REMINDER_SEEN + 8000000000))
  later=$(reminder_digits_width)
  check "the reminder counts down (two digits, then one)" digits_narrower "$first" "$later"
}

# Waits for the rest to begin: LOCK (its window), LOCK_T and REMINDER_GONE_T (wall clock, ns).
watch_rest_start() {  # watch_rest_start DUE_NS
  local end=$(($1 + 6000000000)) t
  LOCK='' LOCK_T='' REMINDER_GONE_T=''
  while t=$(now_ns) && [ "$t" -lt "$end" ]; do
    [ -z "$REMINDER_GONE_T" ] && reminder_gone && REMINDER_GONE_T=$t
    if [ -z "$LOCK_T" ] && LOCK=$(lock_window); then
      LOCK_T=$t
    fi
    [ -n "$LOCK_T" ] && [ -n "$REMINDER_GONE_T" ] && break
    sleep 0.05
  done
  [ -n "$LOCK_T" ] && echo "  (lock screen $(printf '0x%x' "$LOCK") seen $(secs_since "$QR_STARTED") s after the start)"
  return 0
}
lock_came() { [ -n "$LOCK_T" ]; }
reminder_closed_at_rest() {
  [ -n "$LOCK_T" ] && [ -n "$REMINDER_GONE_T" ] || return 1
  local gap=$((REMINDER_GONE_T - LOCK_T))
  [ "${gap#-}" -le 1500000000 ] || {
    echo "  the reminder went $(awk -v g="$gap" 'BEGIN {print g / 1e9}') s from the lock screen's start" >&2
    return 1
  }
}

lock_covers_desktop() {
  local rect want
  rect=$(window_rect "$LOCK")
  want=$(desktop_rect)
  [ "$rect" = "$want" ] || {
    echo "  lock screen at '$rect', the monitors' bounding rectangle is '$want'" >&2
    return 1
  }
}
lock_unchanged() { [ "$(lock_window)" = "$LOCK" ] && [ "$(window_rect "$LOCK")" = "$LOCK_RECT" ]; }

dock_back_where_it_was() {
  dock_viewable && [ "$(dock_rect)" = "$DOCK_RECT" ] || {
    echo "  dock $(dock_viewable && echo viewable || echo withdrawn) at '$(dock_rect)', before the rest at '$DOCK_RECT'" >&2
    return 1
  }
}

# Home mode: black all over, the red countdown in the middle of the primary monitor.
home_lock_painted() {
  local x y w h out black red box px py pw ph cx cy
  read -r x y w h < <(desktop_rect)
  read -r px py pw ph < <(primary_rect)
  out=$(colours "$x" "$y" "$w" "$h")
  black=$(count_of black "$out")
  red=$(count_of red "$out")
  box=$(redbox_of "$out")
  if [ "$red" -lt 50 ] || [ $((black * 100)) -lt $((w * h * 95)) ] || [ "$box" = none ]; then
    echo "  screen: $out (wanted black with a red countdown)" >&2
    return 1
  fi
  read -r cx cy < <(awk '{print int(($1 + $3) / 2), int(($2 + $4) / 2)}' <<<"$box")
  # The text is centred by its box; its ink sits a little above the box's middle.
  if [ $((cx - (px + pw / 2))) -gt 12 ] || [ $((px + pw / 2 - cx)) -gt 12 ] ||
    [ $((cy - (py + ph / 2))) -gt 8 ] || [ $((py + ph / 2 - cy)) -gt 20 ]; then
    echo "  countdown at $box, centre $cx,$cy; the primary monitor's centre is $((px + pw / 2)),$((py + ph / 2))" >&2
    return 1
  fi
  # "14 seconds" in a 20-point font: far wider than a digit or two.
  read -r x y w h <<<"$box"
  [ $((w - x)) -ge 80 ] || {
    echo "  countdown only $((w - x)) px wide: $box" >&2
    return 1
  }
}

# ---- rest checks shared by the modes ---------------------------------------------------------

check_rest_started() {  # check_rest_started DUE_NS
  watch_rest_start "$1"
  check "the lock screen opens when the work period is over" lock_came
  [ -n "$LOCK_T" ] || finish
  check "the reminder closes as the rest begins" reminder_closed_at_rest
  check "the lock screen has no window manager frame (override-redirect)" no_frame "$LOCK"
  check "the lock screen covers all monitors" lock_covers_desktop
  check "the lock screen is the top-most window" lab_wait 2 lock_on_top
  check "the panel is withdrawn" lab_wait 2 dock_withdrawn
  LOCK_RECT=$(window_rect "$LOCK")
}

# The lock screen's own window unmapped or gone: one quick look, so that END_T is close to the
# moment (the sound checks place the end sound by it).
lock_unmapped() { ! window_viewable "$LOCK"; }

check_rest_ended() {  # check_rest_ended HOW : the lock screen went; everything is as it was
  lab_wait 4 lock_unmapped
  END_T=$(now_ns)
  check "$1: the lock screen closes" lab_wait 2 lock_gone
  check "$1: the panel is back where it was" lab_wait 3 dock_back_where_it_was
  check "$1: the tray icon is still there" icon_count_is 1
}

# The next work period: its reminder comes 15 s before its end.
check_next_work() {  # check_next_work WORK
  check "the next work period begins (its reminder comes $(($1 - 15)) s after the rest)" \
    lab_wait $(($1 - 15 + 4)) reminder_shown
}

check_keys_do_nothing() {
  xdotool key Return Escape alt+F4 alt+Tab
  sleep 1
  check "Return, Escape, Alt+F4, Alt+Tab leave the lock screen as it was" lock_unchanged
  check "... and on top" lock_on_top
}

check_task_manager() {
  local tm
  lab_spawn xterm -T "Windows Task Manager" -geometry 40x5+300+300
  check "a window titled \"Windows Task Manager\" opens" lab_wait 5 any_window_titled "Windows Task Manager"
  tm=$(any_window_titled "Windows Task Manager") || return
  check "... and is minimised within about a second" lab_wait 3 iconic "$tm"
}

check_full_screen_window() {
  local pid
  lab_spawn xterm -fullscreen -T quillrest-fullscreen
  pid=$LAB_LAST_PID
  check "a full-screen window opens during the rest" lab_wait 5 window_titled quillrest-fullscreen
  check "... and the lock screen is on top again within about a second" lab_wait 3 lock_on_top
  sleep 1.2
  check "... and stays there" lock_on_top
  # A full-screen program in front puts the next rest off: it must not outlive this check.
  lab_stop_pid "$pid"
}

dunst_window() { xdotool search --onlyvisible --class Dunst 2>/dev/null | head -1 | grep .; }
check_notification() {
  notify-send -t 6000 "Quillrest test" "a notification during the rest"
  check "a notification comes up during the rest" lab_wait 5 dunst_window
  check "... and the lock screen is on top again within about a second" lab_wait 3 lock_on_top
}

# ---- the question window ---------------------------------------------------------------------

question_has() { question_objects | awk -F'\t' -v n="$1" '$3 == n {f = 1} END {exit !f}'; }
question_edit_text() { question_objects | awk -F'\t' '$2 == "text" || $2 == "entry" {print $6; exit}'; }
question_has_edit() { question_objects | awk -F'\t' '$2 == "text" || $2 == "entry" {f = 1} END {exit !f}'; }
question_edit_empty() { question_has_edit && [ -z "$(question_edit_text)" ]; }

question_texts_ok() {
  local factors name
  factors=$(question_factors)
  # shellcheck disable=SC2086
  set -- $factors
  [ $# -eq 2 ] && [ "$1" -le 99 ] && [ "$2" -le 99 ] || {
    echo "  factors: '$factors'; objects:" >&2
    question_objects | sed 's/^/    /' >&2
    return 1
  }
  for name in "×" "=" "OK" "Cancel"; do
    question_has "$name" || {
      echo "  no '$name' in the question window" >&2
      return 1
    }
  done
  question_has_edit || {
    echo "  no edit field in the question window" >&2
    return 1
  }
}

question_centred() {
  local x y w h px py pw ph dx dy
  read -r x y w h < <(window_rect "$QUESTION")
  read -r px py pw ph < <(primary_rect)
  dx=$((x + w / 2 - (px + pw / 2)))
  dy=$((y + h / 2 - (py + ph / 2)))
  # Centred by its client area; a window manager's frame may shift it by its title bar.
  [ "${dx#-}" -le 16 ] && [ "${dy#-}" -le 32 ] || {
    echo "  question window ${w}x${h}+$x+$y, primary monitor ${pw}x${ph}+$px+$py" >&2
    return 1
  }
}

open_question() {  # Ctrl+Alt+U and the checks of the window it opens; QUESTION is its window
  xdotool key ctrl+alt+u
  check "Ctrl+Alt+U opens the question window \"$QR_QUESTION_TITLE\"" lab_wait 3 question_shown
  QUESTION=$(question_window) || give_up "the question window went before it could be looked at" || return 1
  check "the question window is centred on the primary monitor" question_centred
  check "the question window is above the lock screen" lab_wait 2 above "$QUESTION" "$LOCK"
  check "the question window shows two factors, ×, =, an edit field, OK and Cancel" lab_wait 3 question_texts_ok
}

same_question() {  # same_question "A B " : the one question window, the same factors
  [ "$(program_windows | while read -r w; do [ "$(window_title "$w")" = "$QR_QUESTION_TITLE" ] && echo "$w"; done)" = "$QUESTION" ] &&
    [ "$(question_factors)" = "$1" ] || {
    echo "  question windows: $(question_window); factors now '$(question_factors)', before '$1'" >&2
    return 1
  }
}

answer() {  # answer TEXT : types it into the question window and presses Return
  xdotool type --delay 30 "$1"
  xdotool key Return
}

# Home mode and the monitors: the question, a wrong answer, Escape, a new question, the answer.
check_question_ends_rest() {
  local a b
  open_question || return
  lab_wait 5 question_has_factors || give_up "the factors could not be read" || return
  read -r a b < <(question_factors)
  answer $((a * b + 1))
  check "a wrong answer clears the edit field" lab_wait 3 question_edit_empty
  check "... and the rest goes on" lock_unchanged
  check "... with the question window open" question_shown
  xdotool key ctrl+alt+u
  sleep 0.5
  check "Ctrl+Alt+U while it is open changes nothing" same_question "$a $b "
  xdotool key Escape
  check "Escape closes the question window" lab_wait 3 question_gone
  check "... and the lock screen stays" lock_unchanged
  open_question || return
  lab_wait 5 question_has_factors || give_up "the factors could not be read" || return
  read -r a b < <(question_factors)
  echo "  (the question: $a × $b)"
  answer $((a * b))
}

# ---- sound -----------------------------------------------------------------------------------

# The sound checks place sounds by LOCK_T and END_T, which the polls see a little late on a busy
# machine: they leave a second or more at either end of the rest.

# levels FROM TO : the level of each half second, for a failure's report
levels() {
  local s out=''
  for s in $(awk -v a="$1" -v b="$2" 'BEGIN {for (t = a; t + 0.5 <= b; t += 0.5) printf "%.1f\n", t}'); do
    out="$out $s:$(rms_db "$RECORDING" "$s" 0.5)"
  done
  echo "  levels (s:dB):$out" >&2
}

# Rest music (chords below 400 Hz) in every second of the rest after its fade-in.
music_during_rest() {
  local from to s level low high quiet=0
  from=$(record_offset "$LOCK_T")
  to=$(record_offset "$END_T")
  for s in $(awk -v a="$from" -v b="$to" 'BEGIN {for (t = a + 1.5; t + 1 <= b - 1.2; t += 1) print t}'); do
    level=$(rms_db "$RECORDING" "$s" 1)
    low=$(rms_db "$RECORDING" "$s" 1 sinc -420)
    high=$(rms_db "$RECORDING" "$s" 1 sinc 450-1700)
    if ! db_above "$level" -50 || ! db_above "$low" "$(awk -v h="$high" 'BEGIN {print h + 10}')"; then
      [ "$quiet" -lt 3 ] && echo "  at $s s of the recording: level $level dB, below 420 Hz $low dB, 450-1700 Hz $high dB" >&2
      quiet=$((quiet + 1))
    fi
  done
  [ "$quiet" -eq 0 ] || levels "$from" "$to"
  [ "$quiet" -eq 0 ]
}
# The end sound (bells from 523 Hz up) right after the rest, then silence: the music has stopped.
end_sound_after_rest() {
  local at level low high
  at=$(record_offset "$END_T")
  level=$(rms_db "$RECORDING" "$at" 2)
  low=$(rms_db "$RECORDING" "$at" 2 sinc -420)
  high=$(rms_db "$RECORDING" "$at" 2 sinc 450-1700)
  db_above "$level" -40 && db_above "$high" "$(awk -v l="$low" 'BEGIN {print l + 6}')" || {
    echo "  the 2 s after the rest: level $level dB, below 420 Hz $low dB, 450-1700 Hz $high dB" >&2
    return 1
  }
}
silence_after_end_sound() {
  local at level
  at=$(awk -v t="$(record_offset "$END_T")" 'BEGIN {print t + 2.8}')
  level=$(rms_db "$RECORDING" "$at" 1.5)
  db_above -60 "$level" || {
    echo "  from $at s of the recording: $level dB, wanted silence" >&2
    return 1
  }
}
silence_during_rest() {
  local from to level
  from=$(record_offset "$LOCK_T")
  to=$(record_offset "$END_T")
  level=$(rms_db "$RECORDING" "$(awk -v a="$from" 'BEGIN {print a + 0.5}')" \
    "$(awk -v a="$from" -v b="$to" 'BEGIN {print b - a - 1.7}')")
  db_above -60 "$level" || {
    echo "  the rest: $level dB, wanted silence" >&2
    levels "$(awk -v a="$from" 'BEGIN {print a - 1}')" "$(awk -v b="$to" 'BEGIN {print b + 2}')"
    return 1
  }
}
# A 500 Hz tone of about a second when the rest ends.
tone_after_rest() {
  local at s n=0 first='' freq
  at=$(record_offset "$END_T")
  for s in $(awk -v a="$at" 'BEGIN {for (t = a - 1.5; t < a + 3; t += 0.05) printf "%.3f\n", t}'); do
    if db_above "$(rms_db "$RECORDING" "$s" 0.05)" -40; then
      n=$((n + 1))
      [ -n "$first" ] || first=$s
    fi
  done
  [ -n "$first" ] || {
    echo "  nothing heard around the end of the rest (${at} s into the recording)" >&2
    return 1
  }
  freq=$(rough_frequency "$RECORDING" "$(awk -v f="$first" 'BEGIN {print f + 0.2}')" 0.5)
  # 50 ms slices: a second of tone fills about 20 of them.
  in_range "$n" 17 23 && in_range "${freq:-0}" 485 515 || {
    echo "  sound in $n slices of 50 ms from $first s, rough frequency ${freq:-?} Hz (wanted ~20, 500 Hz)" >&2
    return 1
  }
}

# ---- the modes -------------------------------------------------------------------------------

run_home() {
  local work=20 rest=15 due
  LAB_PULSE=1 lab_up || {
    fail_and_finish "the headless desktop did not start"
  }
  RECORDING=$LAB_DIR/sound.raw
  lab_record_start "$RECORDING" || {
    fail_and_finish "the recording of the null sink did not start"
  }
  start_program $work $rest home
  DOCK_RECT=$(dock_rect)
  start_typing_window
  check "the terminal to type into has the keyboard focus" lab_wait 5 typing_window_focused
  check "the display is awake before the rest" display_awake
  check_reminder black $work

  due=$((QR_STARTED + work * 1000000000))
  check_rest_started "$due"
  # No key or pointer input from here to the end of the rest: any input wakes the display.
  check "the display is not blanked at once" display_awake
  check "the screen is black with the red countdown in the middle" lab_wait 2 home_lock_painted
  check_task_manager
  check_full_screen_window
  check_notification
  check "the display is blanked on the sixth second" lab_wait "$(seconds_left_until $((LOCK_T + 9000000000)))" display_blanked
  check "the terminal with another title was left alone" not_iconic "$TYPING_WINDOW"

  lab_wait "$(seconds_left_until $((LOCK_T + (rest + 4) * 1000000000)))" lock_unmapped
  check_rest_ended "the rest runs out"
  FIRST_LOCK_T=$LOCK_T FIRST_END_T=$END_T
  check "... after about 15 s" in_range "$(awk -v a="$LOCK_T" -v b="$END_T" 'BEGIN {print (b - a) / 1e9}')" 13.5 17
  check "... the display is awake again" lab_wait 3 display_awake

  check_next_work $work
  due=$((END_T + work * 1000000000))
  check_rest_started "$due"
  check_keys_do_nothing
  check_question_ends_rest
  check_rest_ended "the right answer"
  check "... and takes the question window with it" question_gone
  check_next_work $work

  # The sound of the first rest, now that its end sound has had its time.
  lab_record_stop
  END_T=$FIRST_END_T LOCK_T=$FIRST_LOCK_T
  check "the rest music plays during the rest" music_during_rest
  check "the end sound follows the rest" end_sound_after_rest
  check "the music has stopped after the rest" silence_after_end_sound
}

run_company() {
  local work=20 rest=10 due
  # A wide panel, so that part of it lies outside the countdown's corner.
  LAB_PULSE=1 LAB_TRAY_WIDTH=320 lab_up || {
    fail_and_finish "the headless desktop did not start"
  }
  RECORDING=$LAB_DIR/sound.raw
  lab_record_start "$RECORDING" || {
    fail_and_finish "the recording of the null sink did not start"
  }
  start_program $work $rest company
  DOCK_RECT=$(dock_rect)
  start_typing_window
  check "the terminal to type into has the keyboard focus" lab_wait 5 typing_window_focused
  check_reminder light $work
  # The desktop as it is before the rest, with everything that does not change until then.
  import -window root "$LAB_DIR/before.png"
  PANEL_BEFORE=$(panel_colours)

  due=$((QR_STARTED + work * 1000000000))
  check_rest_started "$due"
  sleep 0.5
  import -window root "$LAB_DIR/lock.png"
  check "the lock screen shows the desktop as it was before the rest" frozen_desktop_shown
  check "... the panel included" panel_in_picture
  check "the red countdown sits 10 px from the primary monitor's bottom-right corner" countdown_in_corner
  check_keys_do_nothing
  # A question left open when the rest runs out goes with the lock screen.
  open_question

  lab_wait "$(seconds_left_until $((LOCK_T + (rest + 4) * 1000000000)))" lock_unmapped
  check_rest_ended "the rest runs out"
  check "... and takes the open question window with it" question_gone
  check_next_work $work
  sleep 2.5
  lab_record_stop
  check "no music during the rest" silence_during_rest
  check "a 500 Hz tone of a second when the rest ends" tone_after_rest
}

# The lock screen's picture equals the desktop before the rest except for the bottom-right corner,
# where the countdown and the reminder were.
frozen_desktop_shown() {
  local w h differ
  read -r _ _ w h < <(desktop_rect)
  for f in before lock; do
    convert "$LAB_DIR/$f.png" -fill black -draw "rectangle $((w - 260)),$((h - 64)) $w,$h" "$LAB_DIR/$f-masked.png"
  done
  differ=$(compare -metric AE "$LAB_DIR/before-masked.png" "$LAB_DIR/lock-masked.png" null: 2>&1)
  [ "${differ%%.*}" -le $((w * h / 200)) ] 2>/dev/null || {
    echo "  $differ pixels differ from the desktop before the rest (of $((w * h)))" >&2
    return 1
  }
}
# Where the panel was, left of the countdown's corner, the lock screen shows the panel's pixels
# as they were before the rest, though the panel itself is withdrawn.
panel_colours() {
  local x y w h
  read -r x y w h <<<"$DOCK_RECT"
  colours "$x" "$y" 40 "$h" | head -1
}
panel_in_picture() {
  local now
  dock_withdrawn || return 1
  now=$(panel_colours)
  [ "$now" = "$PANEL_BEFORE" ] && [ $(($(count_of light "$now") * 10)) -ge $(($(count_of total "$now") * 9)) ] || {
    echo "  where the panel was ($DOCK_RECT): before the rest '$PANEL_BEFORE', now '$now'" >&2
    return 1
  }
}
countdown_in_corner() {
  local px py pw ph out box x0 x1 y1
  read -r px py pw ph < <(primary_rect)
  out=$(colours $((px + pw - 300)) $((py + ph - 80)) 300 80)
  box=$(redbox_of "$out")
  [ "$box" != none ] || {
    echo "  no red in the primary monitor's bottom-right corner: $out" >&2
    return 1
  }
  read -r x0 _ x1 y1 <<<"$box"
  # The text box ends 10 px from the edges; the ink a pixel or two inside it on the right and
  # above the font's descent at the bottom.
  in_range $((px + pw - 10 - x1)) 0 5 && in_range $((py + ph - 10 - y1)) 0 14 && [ $((x1 - x0)) -ge 80 ] || {
    echo "  countdown ink at $box, the primary monitor ends at $((px + pw)),$((py + ph))" >&2
    return 1
  }
}

run_monitors() {
  local work=18 rest=12 due
  LAB_SCREEN=2560x800x24 LAB_MONITORS="1280x800+0+0 1280x800+1280+0" lab_up || {
    fail_and_finish "the headless desktop with two monitors did not start"
  }
  check "two monitors, the left one primary" [ "$(monitor_rects | tr '\n' ' ')" = "0 0 1280 800 1280 0 1280 800 " ]
  start_program $work $rest home
  DOCK_RECT=$(dock_rect)
  check "the reminder appears" lab_wait 10 reminder_shown
  REMINDER=$(reminder_window)
  check "the reminder sits flush in the bottom-right corner of the primary monitor" reminder_flush_in_corner
  due=$((QR_STARTED + work * 1000000000))
  check_rest_started "$due"
  check "the screen is black with the red countdown in the middle of the primary monitor" lab_wait 2 home_lock_painted
  check_question_ends_rest
  check_rest_ended "the right answer"
}

# Files under XDG_RUNTIME_DIR other than the desktop's own (the bus, the sound server).
runtime_files() { find "$XDG_RUNTIME_DIR" -path "$XDG_RUNTIME_DIR/pulse" -prune -o -path "$XDG_RUNTIME_DIR/at-spi" -prune -o -type f -print 2>/dev/null | sort; }
state_file_left() { [ -n "$(comm -13 <(echo "$RUNTIME_BEFORE") <(runtime_files))" ]; }

run_kill() {
  local work=10 rest=120 due
  # A panel of fixed width keeps its place when the program's icon leaves it.
  LAB_TRAY_WIDTH=200 lab_up || {
    fail_and_finish "the headless desktop did not start"
  }
  start_program $work $rest company
  DOCK_RECT=$(dock_rect)
  # What the program and the desktop keep there anyway; the rest adds to it.
  sleep 1
  RUNTIME_BEFORE=$(runtime_files)
  due=$((QR_STARTED + work * 1000000000))
  watch_rest_start "$due"
  check "the rest begins" lock_came
  check "the panel is withdrawn" lab_wait 2 dock_withdrawn
  sleep 0.5
  kill -KILL "$QR_PID"
  check "SIGKILL ends the program" lab_wait 3 program_gone
  wait "$QR_PID" 2>/dev/null
  check "... and its lock screen with it" lab_wait 2 lock_gone
  check "the panel stays withdrawn behind the dead program" dock_withdrawn
  check "the dead program left a state file under XDG_RUNTIME_DIR" state_file_left

  start_program $work $rest company
  check "the new start puts the panel back where it was" lab_wait 5 dock_back_where_it_was
  due=$((QR_STARTED + work * 1000000000))
  watch_rest_start "$due"
  check "the new start's rest begins" lock_came
  check "the panel is withdrawn again" lab_wait 2 dock_withdrawn
  sleep 0.5
  kill -TERM "$QR_PID"
  check "SIGTERM during the rest ends the program with exit code 0" exited_with_zero 5
  check "... and puts the panel back where it was" lab_wait 3 dock_back_where_it_was
  check "... and the lock screen is gone" lock_gone
}

case $mode in
  home) run_home ;;
  company) run_company ;;
  monitors) run_monitors ;;
  kill) run_kill ;;
esac
finish
