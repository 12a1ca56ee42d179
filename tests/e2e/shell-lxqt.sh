# shellcheck shell=bash
# shell-lxqt.sh - lxqt-panel as the lab desktop's tray host (lab-env.sh sources it for
# LAB_TRAY=lxqt): one panel along the bottom edge whose only tray is its statusnotifier plugin,
# a StatusNotifierItem watcher and host; there is no XEmbed tray on this desktop.

_lxqt_panel_settings() {
  local folder=$LAB_DIR/desktop-home/.config/lxqt
  mkdir -p "$folder"
  printf '[General]\ntheme=frost\n' >"$folder/lxqt.conf"
  printf '%s\n' 'panels=panel1' '' '[panel1]' 'plugins=statusnotifier' 'position=Bottom' 'desktop=0' '' \
    '[statusnotifier]' 'alignment=Right' 'type=statusnotifier' >"$folder/panel.conf"
}

lab_tray_start_lxqt() {
  _lab_need lxqt-panel || return 1
  _lxqt_panel_settings
  lab_spawn lab_desktop_env lxqt-panel >>"$LAB_DIR/lxqt-panel.log" 2>&1
  LAB_TRAY_PID=$LAB_LAST_PID
  lab_wait 15 lab_has_tray
}
lab_tray_ready_lxqt() { lab_sni_host_registered; }
