#!/usr/bin/env bash
# gnome_e2e.sh MODE BIN_DIR - the program on a private headless GNOME Shell (Wayland, the program on
# XWayland), checked from outside through the shell's own input device and screenshots.
#
#   lock     mutter's grab settings name the program before the session starts: no question about
#            them; 20 s work, 15 s rest: the lock screen covers the whole screen (the top bar too),
#            keys typed during the rest do not reach a native Wayland terminal (foot) that had the
#            focus, the display goes off through mutter, Ctrl+Alt+U opens the question, the right
#            answer ends the rest and switches the display on, and the terminal gets the keys again
#   consent  grabs not allowed, another program's rules in place: the program asks once; "不同意"
#            changes nothing and is never asked again; without the remembered answer it asks again,
#            and "同意" sets exactly the two keys, the other program's rules kept
#   tray     grab settings as in lock, the AppIndicator extension (a StatusNotifierItem host) and
#            90 s of work: the item is registered and its icon drawn in the top bar, the menu shows
#            the menu's items, the notice a minute before the rest arrives as a notification of
#            normal urgency, and "退出" from the menu ends the program with 0
# Prints one line per check and "N passed, N failed"; exits 1 on any failure.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mode=${1:-}
bin_dir=${2:-}
. "$here/checks.sh"
case $mode in
  lock | consent | tray) ;;
  *) fail_and_finish "the mode: '$mode' is none of lock, consent, tray" ;;
esac
need_program_in "$bin_dir"
. "$here/lab-env.sh"
. "$here/program-probe.sh"
. "$here/rest-probe.sh"
. "$here/shell-gnome.sh"
_lab_need foot xdotool xprop xwininfo xrandr || fail_and_finish "the tools"
# Under the address sanitizer: full stacks, so that Qt's own leak is told apart from the program's.
export LSAN_OPTIONS="suppressions=$here/lsan-gnome.supp:fast_unwind_on_malloc=0"

CONSENT_TITLE="QRT定时休息：GNOME 键盘设置"
MUTTER=org.gnome.mutter.wayland
grab_keys() { echo "$(gsettings get $MUTTER xwayland-allow-grabs) $(gsettings get $MUTTER xwayland-grab-access-rules)"; }
wm_class_is() { xprop -id "$1" WM_CLASS | grep -qxF "WM_CLASS(STRING) = \"$2\", \"$3\""; }
keys_are() { [ "$(grab_keys)" = "$1" ]; }
power_save_is() {
  dbus-send --session --print-reply --dest=org.gnome.Mutter.DisplayConfig /org/gnome/Mutter/DisplayConfig \
    org.freedesktop.DBus.Properties.Get string:org.gnome.Mutter.DisplayConfig string:PowerSaveMode |
    grep -qx "   variant       int32 $1"
}
logged() { grep -qF "$1" "$LAB_DIR/quillrest.log"; }
consent_shown() { window_titled "$CONSENT_TITLE" >/dev/null; }
consent_gone() { ! consent_shown; }

# The program's items as the StatusNotifierWatcher lists them.
sni_items() {
  dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher string:RegisteredStatusNotifierItems |
    awk -F'"' '/string/ {print $2}'
}
sni_registered() { [ -n "$(sni_items)" ]; }
# The icon's blue in the top bar's right half; ICON="X Y W H".
icon_found() { ICON=$(gnome_find "$LAB_DIR/top-bar.png" 31 95 139 640 0 640 32); }
# Where the icon is now (the shell lays the top bar out again as indicators come and go).
right_click_icon() {
  local x y w h
  lab_wait 5 icon_found
  read -r x y w h <<<"$ICON"
  gnome_input move $((x + w / 2)) $((y + h / 2))
  gnome_input click right
}
# open_shell_menu NAME... : right-clicks the icon until the shell's menu shows each NAME; a busy
# shell can lose an injected click, so a second one follows after Escape.
open_shell_menu() {
  local try
  for try in 1 2; do
    right_click_icon
    lab_wait 4 shell_shows "$@" && return 0
    echo "  (no menu after right click $try)"
    gnome_input key Escape
  done
  return 1
}
# shell_shows NAME... : GNOME Shell's accessible objects include each NAME, showing.
shell_shows() {
  local objects name
  objects=$(/usr/bin/python3 "$here/atspi_texts.py" "$QR_GNOME_PID")
  for name in "$@"; do
    awk -F'\t' -v n="$name" '$3 == n && $4 == "showing" {f = 1} END {exit !f}' <<<"$objects" || {
      echo "  the shell shows no '$name'" >&2
      return 1
    }
  done
}
# shell_click NAME : clicks the centre of the shell's showing accessible object of that name.
shell_click() {
  local x y w h
  IFS=, read -r x y w h < <(/usr/bin/python3 "$here/atspi_texts.py" "$QR_GNOME_PID" |
    awk -F'\t' -v n="$1" '$3 == n && $4 == "showing" {print $5; exit}')
  [ -n "$w" ] || return 1
  gnome_input move $((x + w / 2)) $((y + h / 2))
  gnome_input click left
}
# The urgency hint of the notification titled TITLE (the first one): 0 low, 1 normal, 2 critical.
urgency_of() {
  awk -v t="string \"$1\"" 'index($0, t) {found = 1} found && /string "urgency"/ {getline; print $NF; exit}' \
    "$LAB_DIR/notify.log"
}
notified() { grep -qF "string \"$1\"" "$LAB_DIR/notify.log"; }

# a11y_click NAME : clicks the centre of the program's showing accessible object of that name.
a11y_click() {
  local x y w h
  IFS=, read -r x y w h < <(atspi | awk -F'\t' -v n="$1" '$3 == n && $4 == "showing" {print $5; exit}')
  [ -n "$w" ] || { echo "  no showing '$1' among the program's accessible objects" >&2; return 1; }
  gnome_input move $((x + w / 2)) $((y + h / 2))
  gnome_input click left
}

gnome_home
program_prepare "$bin_dir" 20 15
if [ "$mode" != consent ]; then
  gnome_set $MUTTER xwayland-allow-grabs true
  gnome_set $MUTTER xwayland-grab-access-rules "['quillrest']"
else
  # Rules of other programs, which agreeing must keep.
  gnome_set $MUTTER xwayland-grab-access-rules "['gnome-boxes', '!Xephyr']"
fi
extensions=()
if [ "$mode" = tray ]; then
  extensions=(ubuntu-appindicators@ubuntu.com)
  # The shell's menus are read over the accessibility bus.
  gnome_set org.gnome.desktop.interface toolkit-accessibility true
fi
gnome_up "${extensions[@]}" || fail_and_finish "GNOME Shell came up: $(tail -5 "$LAB_DIR/gnome-shell.log")"
SHIPPED_KEYS=$(grab_keys)

case $mode in
lock)
  : >"$LAB_DIR/native-keys.txt"
  lab_spawn foot -a native-probe -T native sh -c "stty -icanon -echo; exec cat >'$LAB_DIR/native-keys.txt'"
  sleep 2
  program_start --verbose
  # GNOME as shipped has no tray: the status window comes up instead of the icon; minimised with
  # its OK button, it leaves the keyboard to the terminal.
  check "without a tray the status window shows" lab_wait 15 status_shown
  a11y_click 确定
  gnome_input move 640 200
  gnome_input click left
  gnome_input type ab
  check "a native terminal has the keyboard before the rest" lab_wait 3 grep -qx ab "$LAB_DIR/native-keys.txt"
  check "the start log says the rests hold the keyboard" lab_wait 5 logged "GNOME: rests hold the keyboard: yes (grab keys set)"
  check "... and no question about the settings comes" consent_gone
  check "the lock screen comes after 20 s of work" lab_wait 30 lock_shown
  LOCK=$(lock_window)
  LOCK_T=$(now_ns)
  check "... named quillrest, as the grab rule says" wm_class_is "$LOCK" quillrest quillrest
  sleep 1
  share=$(gnome_shot "$LAB_DIR/lock.png" 0 0 0)
  echo "  (black: $share % of the screen)"
  check "... and covers the whole screen, the top bar too" awk -v s="$share" 'BEGIN {exit !(s >= 95)}'
  : >"$LAB_DIR/native-keys.txt"
  gnome_input type xyz
  gnome_input key super
  sleep 0.8
  check "keys typed during the rest do not reach the terminal" test ! -s "$LAB_DIR/native-keys.txt"
  share=$(gnome_shot "$LAB_DIR/after-super.png" 0 0 0)
  check "... nor does Super open the overview" awk -v s="$share" 'BEGIN {exit !(s >= 95)}'
  # XWayland has neither DPMS nor the screen saver extension: the display goes off through mutter.
  check "the display goes off through mutter on the sixth second" lab_wait 10 power_save_is 3
  echo "  (after $(awk -v a="$LOCK_T" -v b="$(now_ns)" 'BEGIN {printf "%.1f", (b - a) / 1e9}') s of the rest)"
  gnome_input key ctrl+alt+u
  check "Ctrl+Alt+U opens the question" lab_wait 3 question_shown
  lab_wait 5 question_has_factors
  read -r a b < <(question_factors)
  if [ -n "${a:-}" ] && [ -n "${b:-}" ]; then
    echo "  (the question: $a × $b)"
    gnome_input type $((a * b))
    gnome_input key Return
    check "the right answer ends the rest" lab_wait 5 lock_gone
    check "... and the display comes on again" lab_wait 3 power_save_is 0
  else
    check "the question's numbers can be read" false
  fi
  check "... and nothing typed reached the terminal meanwhile" test ! -s "$LAB_DIR/native-keys.txt"
  gnome_input type ok
  check "the terminal gets the keyboard back" lab_wait 3 grep -qx ok "$LAB_DIR/native-keys.txt"
  ;;
consent)
  program_start --verbose
  check "the program asks about GNOME's keyboard settings" lab_wait 15 consent_shown
  check "... and says so in its start log" logged "GNOME: rests hold the keyboard: not yet: asking the user"
  sleep 1
  check "... with the settings still as they were" keys_are "$SHIPPED_KEYS"
  check "\"不同意\" closes the question" eval 'a11y_click 不同意 && lab_wait 3 consent_gone'
  check "... and changes nothing" keys_are "$SHIPPED_KEYS"
  check "... and the answer is kept in the profile folder" test -f "$QR_APP/profile/xwayland-grabs.xml"
  lab_stop_pid "$QR_PID"
  program_start --verbose
  check "after a restart the declined question does not come back" lab_wait 10 logged "GNOME: rests hold the keyboard: no: declined"
  sleep 2
  check "... no question window" consent_gone
  lab_stop_pid "$QR_PID"
  rm "$QR_APP/profile/xwayland-grabs.xml"
  program_start --verbose
  check "without the answer the program asks again" lab_wait 15 consent_shown
  check "\"同意\" closes the question" eval 'a11y_click 同意 && lab_wait 3 consent_gone'
  expected="true ['gnome-boxes', '!Xephyr', 'quillrest']"
  check "... and sets exactly the two keys, the other program's rules kept" lab_wait 3 keys_are "$expected"
  echo "  (before: $SHIPPED_KEYS; after: $(grab_keys))"
  check "... and the log says the rests hold the keyboard" logged "GNOME: rests hold the keyboard: yes (grab keys set)"
  kill "$QR_PID"
  check "Exit with the settings set ends with 0" exited_with_zero 10
  ;;
tray)
  lab_spawn dbus-monitor "interface='org.freedesktop.Notifications',member='Notify'" >"$LAB_DIR/notify.log" 2>&1
  program_prepare "$bin_dir" 90 20
  start_s=$(date +%s)
  program_start --verbose
  check "the program's StatusNotifierItem is registered" lab_wait 10 sni_registered
  echo "  (items: $(sni_items | tr '\n' ' '))"
  check "the top bar shows its icon" lab_wait 10 icon_found
  # The program looks for a tray host five seconds after its start.
  left=$((start_s + 7 - $(date +%s)))
  [ "$left" -gt 0 ] && sleep "$left"
  check "... and no status window comes instead" status_hidden
  if [ -n "${ICON:-}" ]; then
    check "a right click shows the menu's items" open_shell_menu 设置 退出 延时5分钟 延时一个预定时间 关于 统计 更多设置 ||
      gnome_shot "$LAB_DIR/no-menu.png" >/dev/null
    gnome_input key Escape
  fi
  check "the notice a minute before the rest arrives" lab_wait 40 notified 提醒
  check "... with normal urgency" test "$(urgency_of 提醒)" = 1
  if [ -n "${ICON:-}" ]; then
    check "\"退出\" from the menu ends the program with 0" eval 'open_shell_menu 退出 && shell_click 退出 && exited_with_zero 10'
  fi
  ;;
esac
finish
