#!/usr/bin/env bash
# shells_e2e.sh MODE BIN_DIR - the program in the tray of a real desktop's panel, where the panel
# draws the icon itself (a StatusNotifierItem host) and shows the program's menu as its own.
#
#   xfce       Xfce 4.18: xfwm4, xfce4-panel with its systray plugin (an XEmbed tray and a
#              StatusNotifierItem host in one), xfce4-notifyd; the program starts after the panel
#   xfce-late  the same, but the program starts 5 s before the panel, as in an autostart that
#              wins the race
#   lxqt-late  openbox, lxqt-panel with only its StatusNotifierItem plugin, dunst; the program
#              starts 5 s before the panel
#
# Then: the icon appears on the panel as the program's StatusNotifierItem, and only there (no
# XEmbed icon beside it, where the panel is an XEmbed tray too); a right click on it
# shows the program's five menu items in the panel's menu; the one-minute notice arrives with
# normal urgency and an icon; after the panel restarts the icon is back; 退出 clicked in the
# panel's menu ends the program with exit code 0.
# Prints one line per check and "N passed, N failed"; exits 1 on any failure.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mode=${1:-}
bin_dir=${2:-}
. "$here/checks.sh"
. "$here/lab-env.sh"
. "$here/program-probe.sh"

case $mode in
  xfce | xfce-late) export LAB_WM=xfwm4 LAB_TRAY=xfce LAB_NOTIFY=xfce ;;
  lxqt-late) export LAB_TRAY=lxqt ;;
  *) fail_and_finish "the mode: '$mode' is none of xfce, xfce-late, lxqt-late" ;;
esac
[ "${mode%-late}" != "$mode" ] && export LAB_TRAY_LATER=1
need_program_in "$bin_dir"
check "the tools are installed" _lab_need xdotool dbus-monitor pgrep /usr/bin/python3 || finish
check "a headless desktop starts" lab_up || finish
bus_log=$LAB_DIR/bus.log
lab_spawn dbus-monitor --session "${BUS_MONITOR_RULES[@]}" >"$bus_log" 2>&1
check "the program is ready to start" program_prepare "$bin_dir" 75 20 || finish

program_start
started=$(date +%s)
if [ "${LAB_TRAY_LATER:-0}" = 1 ]; then
  sleep 5
  check "the panel starts 5 s after the program" lab_start_tray
fi

menu_items=(设置 退出 延时5分钟 延时一个预定时间 关于 统计 更多设置)
no_host_menu() { ! host_popup_rect >/dev/null; }
notice() { notices_sent "$bus_log" | awk -F'\t' '$1 == "提醒"'; }
notice_sent() { [ -n "$(notice)" ]; }
notice_has() { notice | tr '\t' '\n' | grep -qxF "$1"; }

check "the icon appears on the panel" lab_wait 15 icon_drawn
check "as the program's StatusNotifierItem" lab_wait 5 sni_registered
check "and no XEmbed icon beside it" no_xembed_icon
check "the status window stays hidden" status_hidden
click_icon 3
check "a right click shows the program's items in the panel's menu" lab_wait 5 host_menu_is "$bus_log" "${menu_items[@]}" ||
  echo "  the panel read: '$(host_menu_layouts "$bus_log" | tail -1)'; its menu on screen: $(host_popup_rect || echo none)"
xdotool key Escape
check "Escape closes it" lab_wait 5 no_host_menu

# The notice comes when 60 of the 75 seconds are left.
left=$((started + 20 - $(date +%s)))
check "the one-minute notice arrives" lab_wait $((left > 1 ? left : 1)) notice_sent
echo "  the notice: $(notice)"
check "with normal urgency (a byte 1)" notice_has "urgency=byte 1"
check "and an icon" notice_has "icon=yes"

check "the panel restarts" lab_restart_tray
check "the icon is back on it" lab_wait 15 icon_drawn
check "registered with the new panel" lab_wait 5 sni_registered

click_icon 3
check "the menu opens again" lab_wait 5 host_menu_is "$bus_log" "${menu_items[@]}"
click_host_menu_item "$bus_log" 退出
check "退出 clicked in the panel's menu ends the program with exit code 0" exited_with_zero
finish
