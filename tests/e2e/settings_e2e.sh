#!/usr/bin/env bash
# settings_e2e.sh BIN_DIR - the settings dialog and the about box on a private headless desktop.
#
# A copy of the program with a 10-minute work period in company mode. "关于" from the tray menu
# opens the about box, Enter closes it. "设置" opens the settings dialog showing 10 and 10
# minutes; a bad entry shows the message box and keeps the dialog open; 1 and 1 minutes confirmed
# write exactly the expected settings file. The dialog is opened again and left open: the rest
# begins about 60 s after the start above it, takes the keyboard (Ctrl+Alt+U opens the question),
# and a SIGTERM then ends the program with exit code 0, the panel back. Last, a second start with
# a folder in the settings file's place: confirming the dialog reports the failed save once.
# Prints one line per check and "N passed, N failed"; exits 1 on any failure.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bin_dir=${1:-}
. "$here/checks.sh"

need_program_in "$bin_dir"

. "$here/lab-env.sh"
. "$here/program-probe.sh"
. "$here/rest-probe.sh"
_lab_need xdotool xprop xwininfo xrandr /usr/bin/python3 || {
  fail=1
  finish
}
lab_up || {
  fail_and_finish "the headless desktop did not start"
}

SETTINGS_TITLE="QRT定时休息设置"
ABOUT_TITLE="关于QRT定时休息工具"

# Items of the tray menu: 设置, 退出, 延时5分钟, 延时一个预定时间, 关于.
choose_from_tray_menu() {  # choose_from_tray_menu N : the Nth item
  click_icon 3
  lab_wait 5 menu_shown || return 1
  local keys=()
  for _ in $(seq 1 "$1"); do keys+=(Down); done
  xdotool key "${keys[@]}" Return
}

settings_shown() { window_titled "$SETTINGS_TITLE" >/dev/null; }
settings_gone() { ! settings_shown; }
settings_exists() { any_window_titled "$SETTINGS_TITLE" >/dev/null; }  # mapped or not
about_shown() { window_titled "$ABOUT_TITLE" >/dev/null; }
about_gone() { ! about_shown; }

# The two edit fields' contents, in the dialog's order (work, rest), as "W R".
edit_texts() { atspi | awk -F'\t' '$4 == "showing" && ($2 == "text" || $2 == "entry") {printf "%s ", $6}' | sed 's/ $//'; }
edits_are() { [ "$(edit_texts)" = "$1" ]; }
message_gone() { ! shows_text "Please enter a positive integer."; }

settings_texts_ok() {
  local text
  for text in "工作时间(单位：分钟):" "休息时间(单位：分钟):" "工作场所" "家" "公司" "全屏时仍然休息" "确定" "取消"; do
    shows_text "$text" || {
      echo "  missing: $text" >&2
      return 1
    }
  done
}

expected_file() {
  printf '%s\r\n' '<?xml version="1.0" encoding="UTF-8"?>' '<profile>' ' <workTime>60</workTime>' \
    ' <relaxTime>60</relaxTime>' ' <homeMode>0</homeMode>' ' <relaxAtFullScreen>0</relaxAtFullScreen>' '</profile>'
}
file_is_expected() {
  cmp -s <(expected_file) "$QR_APP/profile/Quillrest.xml" || {
    echo "  the file holds: $(od -c "$QR_APP/profile/Quillrest.xml" | head -20)" >&2
    return 1
  }
}

save_failure_count_is() {
  [ "$(atspi | awk -F'\t' -v file="$QR_APP/profile/Quillrest.xml" '$4 == "showing" &&
    index($3, "设置未能保存到文件 " file "：") && index($3, "Is a directory") {n++} END {print n + 0}')" -eq "$1" ]
}
save_failure_shown() { ! save_failure_count_is 0; }

retype() {  # retype TEXT : replaces the focused field's text
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
}

rest_began_about_60s_after_start() {
  local after=$((LOCK_AT - started))
  [ "$after" -ge 57 ] && [ "$after" -le 64 ] || {
    echo "  the lock screen came $after s after the start" >&2
    return 1
  }
}

program_prepare "$bin_dir" 600 600 company || {
  fail=1
  finish
}
program_start
started=$(date +%s)
check "the program starts with its tray icon" lab_wait 10 icon_count_is 1

choose_from_tray_menu 5
check "关于 opens the about box" lab_wait 5 about_shown
check "the about box shows the name and version" lab_wait 3 shows_text "QRT定时休息工具 1.0.2 版"
xdotool key Return
check "Enter closes the about box" lab_wait 5 about_gone

choose_from_tray_menu 1
check "设置 opens the settings dialog" lab_wait 5 settings_shown
check "the settings dialog shows its texts" lab_wait 3 settings_texts_ok
check "the fields show 10 and 10 minutes" lab_wait 3 edits_are "10 10"
retype abc
xdotool key Return
check "a bad entry shows the message box" lab_wait 5 shows_text "Please enter a positive integer."
xdotool key Return
check "the message box closes" lab_wait 5 message_gone
check "the dialog stays open" settings_shown
retype 1
xdotool key Tab
retype 1
check "the fields hold 1 and 1" lab_wait 3 edits_are "1 1"
xdotool key Return
check "OK closes the dialog" lab_wait 5 settings_gone
check "the settings file holds exactly the new settings" lab_wait 3 file_is_expected

# The dialog open again when the rest falls due, 60 s after the start; opened before the
# reminder comes (15 s before the rest), which covers the corner with the tray icon.
wait_for=$((started + 38 - $(date +%s)))
[ "$wait_for" -gt 0 ] && sleep "$wait_for"
choose_from_tray_menu 1
check "the settings dialog opens again" lab_wait 5 settings_shown
if check "the rest begins while the dialog is open" lab_wait 30 lock_shown; then
  LOCK_AT=$(date +%s)
  check "about 60 s after the start of the work period" rest_began_about_60s_after_start
  check "the dialog is still open under it" settings_exists
  check "the lock screen is above the dialog" lab_wait 3 lock_on_top
  xdotool key ctrl+alt+u
  check "the lock screen has the keyboard: Ctrl+Alt+U opens the question" lab_wait 3 question_shown
fi

kill -TERM "$QR_PID"
check "SIGTERM with the dialog open ends the program with exit code 0" exited_with_zero
check "the panel is back" lab_wait 5 dock_viewable

# A settings file that cannot be written: a folder stands in its place.
rm -f "$QR_APP/profile/Quillrest.xml"
mkdir "$QR_APP/profile/Quillrest.xml"
program_start
check "the program starts again" lab_wait 10 icon_count_is 1
choose_from_tray_menu 1
check "the settings dialog opens" lab_wait 5 settings_shown
xdotool key Return
check "the failed save is reported, naming the file and the reason" lab_wait 5 save_failure_shown
check "once" save_failure_count_is 1
xdotool key Return
check "the report closes" lab_wait 5 save_failure_count_is 0
check "the folder is left as it was" test -d "$QR_APP/profile/Quillrest.xml"

finish
