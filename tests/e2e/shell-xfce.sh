# shellcheck shell=bash
# shell-xfce.sh - the Xfce 4.18 parts of the lab desktop (lab-env.sh sources it for LAB_WM=xfwm4,
# LAB_TRAY=xfce or LAB_NOTIFY=xfce): xfconfd, the settings store every Xfce part reads, started
# once and by hand so that the bus activates nothing behind lab_down's back; xfce4-panel, one
# panel along the top edge with the systray plugin (an XEmbed tray, a StatusNotifierItem watcher
# and host in one); xfce4-notifyd.

XFCE_LIBEXEC=/usr/lib/x86_64-linux-gnu/xfce4

lab_xfce_services_up() {
  lab_has_bus_name org.xfce.Xfconf && return 0
  _lab_need "$XFCE_LIBEXEC/xfconf/xfconfd" || return 1
  _xfce_panel_settings
  lab_spawn lab_desktop_env "$XFCE_LIBEXEC/xfconf/xfconfd" >>"$LAB_DIR/xfconfd.log" 2>&1
  lab_wait 10 lab_has_bus_name org.xfce.Xfconf
}

# Written before xfconfd starts, which reads it then; without it the panel asks on its first start
# which layout it should take.
_xfce_panel_settings() {
  local folder=$LAB_DIR/desktop-home/.config/xfce4/xfconf/xfce-perchannel-xml
  mkdir -p "$folder"
  cat >"$folder/xfce4-panel.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="length" type="uint" value="100"/>
      <property name="size" type="uint" value="28"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
XML
}

lab_tray_start_xfce() {
  _lab_need xfce4-panel || return 1
  lab_xfce_services_up || return 1
  lab_spawn lab_desktop_env xfce4-panel --sm-client-disable >>"$LAB_DIR/xfce4-panel.log" 2>&1
  LAB_TRAY_PID=$LAB_LAST_PID
  lab_wait 15 lab_has_tray
}
lab_tray_ready_xfce() { lab_sni_host_registered; }

lab_notify_start_xfce() {
  _lab_need "$XFCE_LIBEXEC/notifyd/xfce4-notifyd" || return 1
  lab_xfce_services_up || return 1
  lab_spawn lab_desktop_env "$XFCE_LIBEXEC/notifyd/xfce4-notifyd" >>"$LAB_DIR/xfce4-notifyd.log" 2>&1
}
