#!/usr/bin/env bash
# tray_e2e.sh BIN_DIR - the program in its tray on a private headless desktop, checked from outside.
#
# A copy of the program folder (so the build tree stays clean) gets a profile/ folder with a
# 75-second work period. Then: one tray icon, status window hidden; left clicks show and hide it
# with its three texts; the one-minute balloon; the icon comes back after the tray host restarts;
# "退出" from the tray menu ends the program with exit code 0 and takes the icon away.
# Prints one line per check and "N passed, N failed"; exits 1 on any failure.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bin_dir=${1:-}
. "$here/checks.sh"

need_program_in "$bin_dir"

. "$here/lab-env.sh"
. "$here/program-probe.sh"
_lab_need xdotool xprop xwininfo /usr/bin/python3 || {
  fail=1
  finish
}
lab_up || {
  fail_and_finish "the headless desktop did not start"
}

# Seconds in a duration text such as "1 minutes,15 seconds"; fails on anything else.
seconds_of() {
  echo "$1" | awk -F, '{
    total = 0
    for (i = 1; i <= NF; i++) {
      if (split($i, p, " ") != 2 || p[1] !~ /^[0-9]+$/) exit 1
      if (p[2] == "days") total += p[1] * 86400
      else if (p[2] == "hours") total += p[1] * 3600
      else if (p[2] == "minutes") total += p[1] * 60
      else if (p[2] == "seconds") total += p[1]
      else exit 1
    }
    print total
  }'
}

# The three captions are shown, and among the values are a worked and a remaining time that
# add up to the 75-second work period.
status_texts_ok() {
  local caption texts worked remaining
  for caption in "今日第一次开机至今时间：" "当前工作持续时间：" "距离休息剩余时间："; do
    shows_text "$caption" || {
      echo "  caption missing: $caption" >&2
      return 1
    }
  done
  texts=$(atspi | awk -F'\t' '$4 == "showing" && $3 ~ /^[0-9]+ (days|hours|minutes|seconds)(,[0-9]+ (days|hours|minutes|seconds))*$/ {print $3}')
  [ "$(grep -c . <<<"$texts")" -ge 3 ] || {
    echo "  fewer than three duration texts: $(tr '\n' '|' <<<"$texts")" >&2
    return 1
  }
  while read -r worked; do
    while read -r remaining; do
      [ $(($(seconds_of "$worked") + $(seconds_of "$remaining"))) -eq 75 ] && return 0
    done <<<"$texts"
  done <<<"$texts"
  echo "  no worked + remaining = 75 s among: $(tr '\n' '|' <<<"$texts")" >&2
  return 1
}

program_prepare "$bin_dir" 75 20 || {
  fail=1
  finish
}
program_start
started=$(date +%s)

check "the program starts and stays up" lab_wait 5 on_accessibility_bus
check "exactly one tray icon embeds" lab_wait 10 icon_count_is 1
sleep 1
check "still exactly one tray icon" icon_count_is 1
check "the status window is hidden" status_hidden

click_icon 1
check "a left click on the icon shows the status window" lab_wait 5 status_shown
check "the status window shows its three texts" lab_wait 3 status_texts_ok
click_icon 1
check "a second left click hides it" lab_wait 5 status_hidden

# The balloon comes when 60 of the 75 seconds are left, 15 s after the start.
left=$((started + 30 - $(date +%s)))
check "the one-minute balloon: title 提醒" lab_wait $((left > 1 ? left : 1)) shows_text "提醒"
check "the one-minute balloon: text 1分钟..." shows_text "1分钟..."

lab_restart_tray >/dev/null 2>&1
check "the tray host restarted" lab_has_tray
check "the icon comes back, once" lab_wait 10 icon_count_is 1

click_icon 3
check "a right click opens the tray menu" lab_wait 5 menu_shown
# Items: 设置, 退出, 延时5分钟, 延时一个预定时间, 关于; the second one.
xdotool key Down Down Return
check "退出 ends the program with exit code 0" exited_with_zero
check "the icon goes with it" lab_wait 5 icon_count_is 0

finish
