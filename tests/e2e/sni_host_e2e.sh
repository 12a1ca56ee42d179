#!/usr/bin/env bash
# sni_host_e2e.sh BIN_DIR - the program's StatusNotifierItem on a real host: lxqt-panel with only
# its StatusNotifierItem plugin, on a private headless desktop without an XEmbed tray.
#
# The icon registers with the panel's watcher and goes back to it when the panel restarts; the
# menu the panel reads is the tray menu; the X server going away then ends the program (it used
# to hang on its way out, in the end of its D-Bus objects).
# Prints one line per check and "N passed, N failed"; exits 1 on any failure.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bin_dir=${1:-}
. "$here/checks.sh"
. "$here/lab-env.sh"
. "$here/program-probe.sh"

check "BIN_DIR holds the program" test -x "${bin_dir:-/nowhere}/quillrest" || finish
check "the tools are installed" _lab_need lxqt-panel dbus-send || finish
export LAB_TRAY=0
check "a headless desktop without an XEmbed tray starts" lab_up || finish

panel_config=$LAB_DIR/panel-config
mkdir -p "$panel_config/lxqt"
printf 'panels=panel1\n\n[panel1]\nplugins=statusnotifier\nposition=Bottom\n\n[statusnotifier]\ntype=statusnotifier\n' \
  >"$panel_config/lxqt/panel.conf"
start_panel() {
  XDG_CONFIG_HOME=$panel_config lab_spawn lxqt-panel >"$LAB_DIR/lxqt-panel.log" 2>&1
  panel_pid=$LAB_LAST_PID
}
watcher_items() {
  dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
    string:RegisteredStatusNotifierItems 2>/dev/null | grep -o 'org.kde.StatusNotifierItem-[0-9]*-[0-9]*'
}
registered() { watcher_items | grep -q "StatusNotifierItem-$QR_PID-"; }
menu_labels() {
  dbus-send --session --print-reply --dest="$(watcher_items | head -1)" /MenuBar \
    com.canonical.dbusmenu.GetLayout int32:0 int32:-1 array:string:label |
    sed -n 's/.*string "\(.*\)"$/\1/p' | grep -v '^label$' | tr '\n' ' '
}

start_panel
check "the panel's watcher is on the bus" lab_wait 15 lab_has_bus_name org.kde.StatusNotifierWatcher || finish
check "the program is ready to start" program_prepare "$bin_dir" 600 20 || finish
program_start
check "the icon registers with the watcher" lab_wait 10 registered
check "the menu the panel reads is the tray menu" test "$(menu_labels)" = "设置 退出 延时5分钟 延时一个预定时间 关于 统计 更多设置 "
sleep 2
lab_stop_pid "$panel_pid"
start_panel
check "the icon goes back to a restarted panel" lab_wait 15 registered
sleep 2
lab_stop_pid "$LAB_XVFB_PID"
check "the program ends when the X server goes" lab_wait 5 program_gone
finish
