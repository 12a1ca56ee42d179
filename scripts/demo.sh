#!/usr/bin/env bash
# demo.sh [BIN_DIR] [OUT_DIR] [LANGUAGE] - shows the program on a machine without a desktop.
#
# Starts a private headless desktop (Xvfb, openbox, trayer, dunst), runs a copy of the program
# folder BIN_DIR (default: build/default/bin) with a 100-second work period and a 20-second rest,
# in LANGUAGE (zh, the default, or en: the program's --lang), and saves screenshots into OUT_DIR
# (default: demo-shots/):
#   tray-icon.png      the tray icon in the panel (enlarged four times)
#   status-window.png  the status window, opened with a left click on the icon
#   settings.png       the settings dialog, from the tray menu
#   about.png          the about box, from the tray menu
#   statistics.png     the statistics window, from the tray menu
#   more-settings.png  the second settings window, from the tray menu
#   balloon.png        the one-minute balloon, 40 s after the start
#   desktop.png        the whole screen with the balloon
#   reminder.png       the corner countdown 15 s before the rest (enlarged twice)
#   lock-home.png      the whole screen during the rest in home mode
#   question.png       the question window that Ctrl+Alt+U opens during the rest
#   lock-company.png   the whole screen during a rest in company mode (a second, short run)
# About two and a half minutes. Everything it starts is stopped again by PID.
set -eu
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin_dir=$(cd "${1:-$repo/build/default/bin}" && pwd)
out_dir=${2:-demo-shots}
language=${3:-zh}
case $language in
  zh) titles=("QRT定时休息工具" "QRT定时休息设置" "关于QRT定时休息工具" "统计" "更多设置") ;;
  en) titles=("QRT Break Timer" "QRT Break Timer Settings" "About QRT Break Timer" "Statistics" "More settings") ;;
  *)
    echo "demo: language '$language' is neither zh nor en" >&2
    exit 1
    ;;
esac

. "$repo/tests/e2e/lab-env.sh"
. "$repo/tests/e2e/program-probe.sh"
. "$repo/tests/e2e/rest-probe.sh"
# status_window (program-probe.sh) looks for this title.
# shellcheck disable=SC2034
QR_STATUS_TITLE=${titles[0]}
_lab_need import convert xdotool xprop xwininfo xrandr xterm xsetroot

mkdir -p "$out_dir"
out_dir=$(cd "$out_dir" && pwd)
lab_up
# A desktop colour, so that the black reminder and the frozen desktop stand out in the pictures.
xsetroot -solid '#2e5d8a'
program_prepare "$bin_dir" 100 20
program_start --lang "$language"
started=$(date +%s)

shot() {  # shot FILE X Y W H [convert options...] : a piece of the screen
  local file=$1 x=$2 y=$3 w=$4 h=$5
  shift 5
  import -window root "$LAB_DIR/screen.png"
  convert "$LAB_DIR/screen.png" -crop "${w}x${h}+${x}+${y}" +repage "$@" "$out_dir/$file"
}
margin() {  # margin X Y W H PIXELS : the rectangle grown on every side, kept on the screen
  local x=$1 y=$2 w=$3 h=$4 m=$5
  local nx=$((x > m ? x - m : 0)) ny=$((y > m ? y - m : 0))
  echo "$nx $ny $((w + x - nx + m)) $((h + y - ny + m))"
}

lab_wait 10 icon_count_is 1 || { echo "demo: the tray icon did not appear" >&2; exit 1; }
sleep 1
read -r x y w h < <(icon_rect)
# shellcheck disable=SC2046
shot tray-icon.png $(margin "$x" "$y" "$w" "$h" 40) -scale 400%

click_icon 1
lab_wait 5 status_shown || { echo "demo: the status window did not open" >&2; exit 1; }
sleep 1.5  # a tick or two, so that the texts are filled in
read -r x y w h < <(window_rect "$(status_window)")
# shellcheck disable=SC2046
shot status-window.png $(margin "$x" "$y" "$w" "$h" 30)
click_icon 1

# Items of the tray menu: 设置, 退出, 延时5分钟, 延时一个预定时间, 关于, then the newer ones.
dialog_shot() {  # dialog_shot FILE N TITLE : the Nth item of the tray menu opens the window titled so
  local keys=() win x y w h
  click_icon 3
  lab_wait 5 menu_shown || { echo "demo: the tray menu did not open" >&2; exit 1; }
  for _ in $(seq 1 "$2"); do keys+=(Down); done
  xdotool key "${keys[@]}" Return
  lab_wait 5 window_titled "$3" || { echo "demo: no window '$3' came" >&2; exit 1; }
  sleep 0.5
  win=$(window_titled "$3")
  read -r x y w h < <(window_rect "$(top_level_of "$win")")
  # shellcheck disable=SC2046
  shot "$1" $(margin "$x" "$y" "$w" "$h" 30)
  xdotool key Escape
  lab_wait 5 not_titled "$3" || { echo "demo: Escape did not close '$3'" >&2; exit 1; }
}
not_titled() { ! window_titled "$1"; }
dialog_shot settings.png 1 "${titles[1]}"
dialog_shot about.png 5 "${titles[2]}"
dialog_shot statistics.png 6 "${titles[3]}"
dialog_shot more-settings.png 7 "${titles[4]}"

left=$((started + 55 - $(date +%s)))
lab_wait $((left > 1 ? left : 1)) balloon_window || { echo "demo: no balloon came" >&2; exit 1; }
sleep 0.5
read -r x y w h < <(window_rect "$(balloon_window)")
# shellcheck disable=SC2046
shot balloon.png $(margin "$x" "$y" "$w" "$h" 30)
import -window root "$out_dir/desktop.png"

# The reminder comes 15 s before the rest, at 85 s; a second later it shows 14.
left=$((started + 91 - $(date +%s)))
lab_wait $((left > 1 ? left : 1)) reminder_shown || { echo "demo: no reminder came" >&2; exit 1; }
sleep 1.2
read -r x y w h < <(window_rect "$(reminder_window)")
# shellcheck disable=SC2046
shot reminder.png $(margin "$x" "$y" "$w" "$h" 30) -scale 200%

left=$((started + 105 - $(date +%s)))
lab_wait $((left > 1 ? left : 1)) lock_shown || { echo "demo: the rest did not begin" >&2; exit 1; }
sleep 1.5
import -window root "$out_dir/lock-home.png"

xdotool key ctrl+alt+u
lab_wait 5 question_shown || { echo "demo: Ctrl+Alt+U opened no question window" >&2; exit 1; }
sleep 1
read -r x y w h < <(window_rect "$(top_level_of "$(question_window)")")
# shellcheck disable=SC2046
shot question.png $(margin "$x" "$y" "$w" "$h" 30)
lab_down

# Company mode: the rest shows the desktop as it was, with the countdown in its corner. A work
# period of 16 s shows the reminder at once; a terminal gives the desktop something to freeze.
LAB_TRAY_WIDTH=240 lab_up
xsetroot -solid '#2e5d8a'
program_prepare "$bin_dir" 16 10 company
program_start --lang "$language"
started=$(date +%s)
lab_wait 10 icon_count_is 1 || { echo "demo: the tray icon did not appear" >&2; exit 1; }
lab_spawn xterm -T "Quillrest demo" -geometry 70x12+80+80 -e sh -c 'echo "working..."; exec sleep 600'
left=$((started + 22 - $(date +%s)))
lab_wait $((left > 1 ? left : 1)) lock_shown || { echo "demo: the company-mode rest did not begin" >&2; exit 1; }
sleep 1.5
import -window root "$out_dir/lock-company.png"
lab_down
echo "demo: pictures in $out_dir:"
ls -1 "$out_dir"
