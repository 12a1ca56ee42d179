#!/usr/bin/env bash
# desktop_e2e.sh BUILD_DIR WINDOW_TEXT_EXE - the Windows program under Wine on a private headless
# desktop: Xvfb, openbox (which places and focuses Wine's windows: Managed=Y), trayer (an XEmbed
# tray, where Wine's shell docks the icons) and a prefix of the test's own.
#
# The program folder as installed, with profile\Quillrest.xml beside it:
# 1. Work 20 s, rest 15 s, home mode. The icon comes into the tray (the time it takes is printed);
#    a left click shows the status window, a second one hides it; a right click opens the menu
#    with its seven items. A work period shorter than a minute brings no one-minute balloon (it
#    comes when exactly 60 s are left); the reminder opens in the bottom-right corner 15 s before
#    the rest; the lock screen covers the screen in black. Ctrl+Alt+U opens the question; a wrong
#    answer is cleared, the right one (the factors read from the window) ends the rest. 退出 from
#    the menu ends the program with exit code 0 and takes its icon out of the tray.
# 2. Work 70 s: the one-minute balloon comes at the tray 10 s after the start. 设置 opens the
#    settings dialog with 1 and 0 minutes; 2 and 1 confirmed write exactly the expected settings
#    file. 退出 ends the program with exit code 0.
# 3. Control from outside, work 600 s: without a running copy --status exits with 1; with one it
#    prints the state, as a line and as JSON; --delay 5m moves the rest; a second start shows the
#    running copy's status window and ends with 0, one icon still in the tray; --quit ends the
#    copy with exit code 0.
# Prints one line per check and "N passed, N failed"; exits 1 on any failure.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build_dir=${1:-}
window_text_exe=${2:-}
. "$here/../checks.sh"
. "$here/../lab-env.sh"

check "BUILD_DIR is a Windows build" test -f "${build_dir:-/nowhere}/CMakeCache.txt" || finish
check "the window text probe is built" test -f "$window_text_exe" || finish
check "the tools are installed" _lab_need xdotool xprop xwininfo xsetroot import convert || finish
export WINEPREFIX=$build_dir/wine-e2e-prefix
. "$here/wine-env.sh"
# Wine finds no sound server (none of the caller's either): the program is silent. The tray panel
# keeps one width: Wine hit-tests a click on a docked icon by where the panel was when the icon
# docked, and a panel that grows with its icons moves away from there.
export LAB_DBUS=0 LAB_NOTIFY=0 LAB_TRAY_WIDTH=48
check "a headless desktop with openbox and trayer starts" lab_up || finish
LAB_DOWN_HOOKS="${LAB_DOWN_HOOKS:-} win_down"
export PULSE_SERVER=unix:$LAB_DIR/no-sound-server
# A root colour of its own, so that black on the screen is the lock screen's.
xsetroot -solid '#3c6e96'
check "Wine starts on the desktop" win_desktop_up || finish

STATUS_TITLE="QRT定时休息工具"
SETTINGS_TITLE="QRT定时休息设置"
QUESTION_TITLE="kplAskDlg"
read -r SCREEN_W SCREEN_H < <(xwininfo -root | awk '/Width:/ {w = $NF} /Height:/ {h = $NF} END {print w, h}')

# The settings file of home mode as the program writes it: UTF-8, CR LF, one space of indentation.
settings_xml() {  # settings_xml WORK_SECONDS RELAX_SECONDS
  printf '%s\r\n' '<?xml version="1.0" encoding="UTF-8"?>' '<profile>' " <workTime>$1</workTime>" \
    " <relaxTime>$2</relaxTime>" ' <homeMode>1</homeMode>' ' <relaxAtFullScreen>0</relaxAtFullScreen>' '</profile>'
}
# prepare WORK RELAX : the program folder as the install rules lay it out, with its settings.
prepare() {
  app=$LAB_DIR/app-$1
  cmake --install "$build_dir" --prefix "$app" >"$LAB_DIR/install.log" 2>&1 || return 1
  mkdir -p "$app/profile"
  settings_xml "$1" "$2" >"$app/profile/Quillrest.xml"
}
start() {
  started_ns=$(date +%s%N)
  (cd "$app" && exec "$WIN_WINE64" Quillrest.exe >"$LAB_DIR/quillrest.log" 2>&1) &
  QR_PID=$!
  LAB_PIDS+=("$QR_PID")
}

window_rect() {  # window_rect ID : "X Y W H" on the screen (xwininfo without an id waits for a click)
  [ -n "$1" ] || return 1
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}'
}
# Wine names an X window's process by its Unix PID, which is the one started here.
program_windows() { xdotool search --onlyvisible --pid "$QR_PID" 2>/dev/null; }
window_titled() {
  local w
  for w in $(program_windows); do
    xprop -id "$w" _NET_WM_NAME 2>/dev/null | grep -qxF "_NET_WM_NAME(UTF8_STRING) = \"$1\"" && echo "$w" && return 0
  done
  return 1
}
shown() { window_titled "$1" >/dev/null; }
gone() { ! shown "$1"; }
override_redirect() { xwininfo -id "$1" | grep -q 'Override Redirect State: yes'; }

# Wine's shell (explorer.exe) docks the icons into the tray; the prefix has no other program.
icon_windows() {
  local panel
  panel=$(lab_tray_panel)
  [ -n "$panel" ] && xwininfo -tree -id "$panel" | awk '/\("explorer.exe" "explorer.exe"\)/ {print $1}'
}
icon_window() { icon_windows | head -1 | grep .; }
icon_shown() { icon_window >/dev/null; }
no_icon() { ! icon_shown; }
click_icon() {  # click_icon BUTTON
  local x y w h
  read -r x y w h < <(window_rect "$(icon_window)") || return 1
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click "$1"
  sleep 0.3
}

menu_window() {
  local w
  for w in $(program_windows); do override_redirect "$w" && echo "$w" && return 0; done
  return 1
}
menu_shown() { menu_window >/dev/null; }
menu_gone() { ! menu_shown; }
# The lines of text in the menu, inside its frame: runs of pixel rows with ink (darker than the
# background), a gap of 3 rows or more between two lines (Chinese glyphs have thinner ones).
menu_rows() {
  local x y w h
  read -r x y w h < <(window_rect "$(menu_window)") || return 1
  import -window root png:- | convert - -crop "$((w - 8))x$((h - 8))+$((x + 4))+$((y + 4))" +repage \
    -colorspace gray -scale "1x$((h - 8))!" -depth 8 txt:- |
    awk -F'[()]' 'NR > 1 {split($2, v, ","); level[NR] = v[1] + 0; if (v[1] + 0 > top) top = v[1] + 0}
      END {gap = 99; for (i = 2; i <= NR; i++) {if (level[i] < top - 2) {if (gap >= 3) lines++; gap = 0} else gap++}
        print lines + 0}'
}
menu_rows_are() { [ "$(menu_rows)" -eq "$1" ]; }
MENU_ITEMS=7  # the classic five, then 统计 and 更多设置
# By the pointer: Wine's menu has the keyboard only while a Wine window has the X focus, which the
# hidden main window cannot take. The seven items are equally tall; the pointer rests on the item
# first, as a hand does.
choose_from_menu() {  # choose_from_menu N : the Nth item
  local x y w h
  click_icon 3
  lab_wait 5 menu_shown || return 1
  read -r x y w h < <(window_rect "$(menu_window)") || return 1
  xdotool mousemove $((x + w / 2)) $((y + h * (2 * $1 - 1) / (2 * MENU_ITEMS)))
  sleep 0.3
  xdotool click 1
}

# The balloon is a window of Wine's shell too, above the tray and larger than an icon.
balloon_shown() {
  local w x y width height
  for w in $(xdotool search --onlyvisible --class explorer.exe 2>/dev/null); do
    read -r x y width height < <(window_rect "$w")
    [ "$height" -gt 40 ] && [ "$width" -gt 60 ] && [ $((y + height)) -le "$SCREEN_H" ] &&
      [ "$x" -gt $((SCREEN_W / 2)) ] && [ "$y" -gt $((SCREEN_H / 2)) ] && return 0
  done
  return 1
}
no_balloon() { ! balloon_shown; }

# Small, flush with the right edge, at the bottom: of the screen, as on Windows, or just above the
# tray panel, where openbox keeps the windows it manages.
reminder_shown() {
  local w x y width height
  for w in $(program_windows); do
    read -r x y width height < <(window_rect "$w")
    [ $((x + width)) -eq "$SCREEN_W" ] && [ $((y + height)) -ge $((SCREEN_H - 24)) ] && [ "$width" -lt 300 ] &&
      [ "$height" -lt 150 ] && return 0
  done
  return 1
}

black_share() {  # per cent of the screen that is black
  import -window root png:- | convert - -fuzz 3% -fill white +opaque black -negate -colorspace gray \
    -format '%[fx:int(100 * mean)]' info:
}
lock_window() {
  local w x y width height
  for w in $(program_windows); do
    read -r x y width height < <(window_rect "$w")
    [ "$x" -le 0 ] && [ "$y" -le 0 ] && [ $((x + width)) -ge "$SCREEN_W" ] && [ $((y + height)) -ge "$SCREEN_H" ] &&
      echo "$w" && return 0
  done
  return 1
}
lock_shown() { lock_window >/dev/null; }
lock_covers_the_screen() { lock_shown && [ "$(black_share)" -ge 95 ]; }
lock_gone() { ! lock_shown && [ "$(black_share)" -lt 5 ]; }

text_of() { "$WIN_WINE64" "$window_text_exe" "$@" 2>/dev/null | tr -d '\r'; }
read_factors() {
  first=$(text_of "$QUESTION_TITLE" 1002) && second=$(text_of "$QUESTION_TITLE" 1003) &&
    [[ $first =~ ^[0-9]{1,2}$ && $second =~ ^[0-9]{1,2}$ ]]
}
answer() {  # answer NUMBER : typed into the question window, then Enter
  xdotool type --delay 40 "$1"
  xdotool key Return
}
answer_field_is() { [ "$(text_of "$QUESTION_TITLE" 1001)" = "$1" ]; }
fields_are() { [ "$(text_of "$SETTINGS_TITLE" 1002) $(text_of "$SETTINGS_TITLE" 1001)" = "$1" ]; }

program_gone() { ! lab_alive "$QR_PID"; }
exited_with_zero() {
  local rc
  lab_wait 10 program_gone || return 1
  wait "$QR_PID"
  rc=$?
  [ "$rc" -eq 0 ] && return 0
  # The next run's output takes the log's place.
  echo "  exit code $rc; the program's last output:" >&2
  tail -5 "$LAB_DIR/quillrest.log" | sed 's/^/    /' >&2
  return 1
}

qr_run() { (cd "$app" && timeout 30 "$WIN_WINE64" Quillrest.exe "$@"); }
. "$here/../command-probe.sh"

json_to_rest_between() {  # json_to_rest_between LOW HIGH : working, the rest LOW to HIGH seconds off
  qr --status --json
  [ "$rc" -eq 0 ] && python3 - "$LAB_DIR/out" "$1" "$2" <<'PY'
import json, sys
status = json.load(open(sys.argv[1]))
assert status["state"] == "working", status
assert int(sys.argv[2]) <= status["seconds_to_rest"] <= int(sys.argv[3]), status
PY
}
icons_are() { [ "$(icon_windows | grep -c .)" -eq "$1" ]; }

settings_file_is() {  # settings_file_is WORK_SECONDS RELAX_SECONDS
  cmp -s <(settings_xml "$1" "$2") "$app/profile/Quillrest.xml" || {
    echo "  the file holds: $(od -c "$app/profile/Quillrest.xml" | head -12)" >&2
    return 1
  }
}

# 1. A rest.
check "the program folder is laid out with its settings" prepare 20 15 || finish
start
if check "the program starts with its icon in the tray" lab_wait 30 icon_shown; then
  echo "  start to tray icon: $((($(date +%s%N) - started_ns) / 1000000)) ms"
else
  finish
fi
click_icon 1
check "a left click on the icon shows the status window" lab_wait 5 shown "$STATUS_TITLE"
# Later than the double-click time, so that it is a click of its own.
sleep 0.6
click_icon 1
check "a second one hides it" lab_wait 5 gone "$STATUS_TITLE"
click_icon 3
check "a right click opens the menu" lab_wait 5 menu_shown
check "the menu has seven items" menu_rows_are "$MENU_ITEMS" || echo "  rows seen: $(menu_rows)"
xdotool mousemove $((SCREEN_W / 2)) $((SCREEN_H / 4)) click 1
check "a click beside it closes it" lab_wait 3 menu_gone
xdotool mousemove $((SCREEN_W / 2)) $((SCREEN_H / 2))
check "the reminder opens in the bottom-right corner" lab_wait 15 reminder_shown
check "no one-minute balloon in a work period shorter than a minute" no_balloon
check "the lock screen covers the screen in black" lab_wait 25 lock_covers_the_screen
xdotool key ctrl+alt+u
check "Ctrl+Alt+U opens the question" lab_wait 5 shown "$QUESTION_TITLE"
if check "the question shows two factors of 0 to 99" lab_wait 3 read_factors; then
  answer $((first * second + 1))
  check "a wrong answer is cleared" lab_wait 3 answer_field_is ""
  check "and the rest goes on" lock_shown
  answer $((first * second))
  check "the right answer ends the rest" lab_wait 5 lock_gone
  check "and closes the question" gone "$QUESTION_TITLE"
fi
choose_from_menu 2
check "退出 ends the program with exit code 0" exited_with_zero
check "and takes its icon out of the tray" lab_wait 10 no_icon

# 2. The balloon and the settings, in a Wine session of their own: Wine's shell docks a second
# icon where the hit test of its clicks misses it.
check "a second program folder is laid out" prepare 70 15 || finish
check "Wine starts again" win_desktop_up || finish
start
check "the program starts again" lab_wait 30 icon_shown || finish
check "the one-minute balloon comes at the tray" lab_wait 20 balloon_shown
choose_from_menu 1
check "设置 opens the settings dialog" lab_wait 5 shown "$SETTINGS_TITLE"
check "its fields show 1 and 0 minutes" lab_wait 3 fields_are "1 0"
# Focus enters each field with its text selected.
xdotool type --delay 40 2
xdotool key Tab
xdotool type --delay 40 1
check "the fields hold 2 and 1" lab_wait 3 fields_are "2 1"
xdotool key Return
check "OK closes the dialog" lab_wait 5 gone "$SETTINGS_TITLE"
check "the settings file holds exactly the new settings" lab_wait 3 settings_file_is 120 60
choose_from_menu 2
check "退出 ends the program with exit code 0" exited_with_zero
check "and takes its icon out of the tray" lab_wait 10 no_icon

# 3. Control from outside. No clicks on the icon: the Wine session of part 2 serves.
check "a third program folder is laid out" prepare 600 15 || finish
check "without a running copy --status exits with 1" exits_with 1 --status
check "  and says so" grep -q "no copy of Quillrest runs in this session" "$LAB_DIR/err"
start
check "the program starts again" lab_wait 30 icon_shown || finish
check "--status prints the state on one line" lab_wait 10 status_line_is \
  'working: worked [0-9]+:[0-9]{2}, next rest in [0-9]+:[0-9]{2}'
check "--status --json: the rest within the 600 s" json_to_rest_between 540 600
check "--delay 5m answers" exits_with 0 --delay 5m
check "  the rest is 5 minutes further off" lab_wait 5 json_to_rest_between 840 900
check "a second start ends with 0" exits_with 0
check "  the running copy shows its status window" lab_wait 10 shown "$STATUS_TITLE"
check "  one icon in the tray still" icons_are 1
check "--quit answers" exits_with 0 --quit
check "  the program ends with exit code 0" exited_with_zero
check "  and takes its icon out of the tray" lab_wait 10 no_icon
finish
