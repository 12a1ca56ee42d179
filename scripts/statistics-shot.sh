#!/usr/bin/env bash
# statistics-shot.sh [BIN_DIR] [OUT_FILE] [--lang en] - a picture of the statistics window "统计".
#
# Starts a private headless desktop (tests/e2e/lab-env.sh), gives a copy of the program folder
# BIN_DIR (default: build/default/bin) two weeks of history ending today (history-YYYY-MM.xml in
# its profile/ folder, as the program writes them), chooses "统计" from the tray menu and saves the
# window to OUT_FILE (default: docs/pictures/statistics.png); with --lang en the program runs in
# English. Everything it starts is stopped again by PID.
set -eu
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin_dir=$(cd "${1:-$repo/build/default/bin}" && pwd)
out_file=${2:-$repo/docs/pictures/statistics.png}
shift $(($# < 2 ? $# : 2))
title=统计
[ "$*" = "--lang en" ] && title=Statistics

. "$repo/tests/e2e/lab-env.sh"
. "$repo/tests/e2e/program-probe.sh"
_lab_need import convert xdotool xwininfo

# Worked seconds, rests taken, ended early, delays, oldest day first.
worked=(11400 13800 0 0 15600 16800 12300 14100 9600 0 0 17400 15000 8400)
taken=(3 4 0 0 3 5 3 4 2 0 0 5 4 2)
ended=(1 0 0 0 2 1 0 1 1 0 0 2 0 1)
delays=(1 2 0 0 0 3 1 0 1 0 0 2 1 0)

write_history() {  # write_history FOLDER : the fourteen days up to today (UTC), one file per month
  local folder=$1 i date file
  for i in $(seq 0 13); do
    date=$(date -u -d "-$((13 - i)) day" +%Y-%m-%d)
    file="$folder/history-${date:0:7}.xml"
    [ -f "$file" ] || printf '%s\r\n' '<?xml version="1.0" encoding="UTF-8"?>' '<history>' >"$file"
    printf ' <day date="%s" delayed="%s" delayedPeriod="0" endedEarly="%s" naturalBreak="0" postponedFullScreen="0" taken="%s" worked="%s"/>\r\n' \
      "$date" "${delays[i]}" "${ended[i]}" "${taken[i]}" "${worked[i]}" >>"$file"
  done
  for file in "$folder"/history-*.xml; do printf '%s\r\n' '</history>' >>"$file"; done
}

statistics_window() { xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1; }
statistics_shown() { [ -n "$(statistics_window)" ]; }

lab_up
xsetroot -solid '#2e5d8a'
program_prepare "$bin_dir" 3000 300
write_history "$QR_APP/profile"
program_start "$@"
lab_wait 10 icon_count_is 1 || { echo "statistics-shot: the tray icon did not appear" >&2; exit 1; }
sleep 1
click_icon 3
lab_wait 5 menu_shown || { echo "statistics-shot: no tray menu" >&2; exit 1; }
sleep 0.5
# "统计" is the menu's sixth item: the second from the end.
xdotool key Up Up Return
lab_wait 5 statistics_shown || { echo "statistics-shot: the statistics window did not open" >&2; exit 1; }
sleep 1
read -r x y w h < <(window_rect "$(statistics_window)")
import -window root "$LAB_DIR/screen.png"
m=24
convert "$LAB_DIR/screen.png" -crop "$((w + 2 * m))x$((h + 2 * m))+$((x > m ? x - m : 0))+$((y > m ? y - m : 0))" +repage \
  "$out_file"
lab_down
echo "statistics-shot: $out_file"
