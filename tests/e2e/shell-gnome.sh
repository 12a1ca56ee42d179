# shellcheck shell=bash
# shell-gnome.sh - a private headless GNOME Shell (mutter, Wayland, XWayland) for end-to-end tests.
# Source after lab-env.sh (its LAB_DIR, LAB_PIDS, lab_spawn, lab_down and lab_wait), then `gnome_up`.
#
#   gnome_up [EXTENSION...]  own HOME and XDG folders under LAB_DIR, a session bus on which only GNOME's
#                      notification helper and the accessibility bus can be activated, a private
#                      "system" bus (GNOME Shell insists on one), the key-file settings back end
#                      (GSETTINGS_BACKEND=keyfile: `gsettings` and the program see the shell's
#                      settings), GNOME Shell --headless with a 1280x800 virtual monitor and the
#                      extensions named enabled, its XWayland, and the input device. Exports
#                      WAYLAND_DISPLAY, DISPLAY, XAUTHORITY, XDG_CURRENT_DESKTOP=GNOME.
#   gnome_input CMD    keyboard and pointer through org.gnome.Mutter.RemoteDesktop (gnome_input.py:
#                      key ctrl+alt+u | type TEXT | move X Y | click left|right)
#   gnome_shot FILE    a screenshot of the whole screen, native windows included
#   gnome_shot FILE R G B    ... and prints the per cent of the screen in that colour
#   gnome_find FILE R G B X Y W H  a screenshot, and the bounding box of that colour in the rectangle
# Settings for the shell go in before gnome_up with gnome_set SCHEMA KEY VALUE.
QR_GNOME_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

gnome_home() {  # the session's own folders; the program's HOME (program-probe.sh) is the same one
  [ -n "${QR_GNOME_HOME:-}" ] && return 0
  if [ -z "${LAB_DIR:-}" ]; then
    LAB_DIR=$(mktemp -d /tmp/quillrest-gnome.XXXXXX)
    LAB_OWN_DIR=1
  fi
  LAB_PIDS=()
  LAB_DOWN_HOOKS="${LAB_DOWN_HOOKS:-} _gnome_stop_strays"
  trap lab_down EXIT
  QR_GNOME_HOME=$LAB_DIR/home
  mkdir -p "$QR_GNOME_HOME/.config" "$LAB_DIR/dbus-services"
  mkdir -p -m 700 "$LAB_DIR/xdg"
  export HOME=$QR_GNOME_HOME XDG_CONFIG_HOME=$QR_GNOME_HOME/.config XDG_DATA_HOME=$QR_GNOME_HOME/.local/share \
    XDG_CACHE_HOME=$QR_GNOME_HOME/.cache XDG_RUNTIME_DIR=$LAB_DIR/xdg GSETTINGS_BACKEND=keyfile \
    XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME LANG=C.UTF-8 TZ=UTC
  unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
}

gnome_set() { gnome_home && gsettings set "$@"; }

_gnome_xwayland() {  # the display of GNOME Shell's XWayland child
  ps -o args= --ppid "$QR_GNOME_PID" | awk '$1 ~ /Xwayland$/ {print $2; exit}' | grep .
}

gnome_up() {
  _lab_need gnome-shell gsettings dbus-daemon dbus-send xdpyinfo /usr/bin/python3 || return 1
  gnome_home
  local svc extensions=""
  for svc in org.gnome.Shell.Notifications.service org.a11y.Bus.service; do
    cp "/usr/share/dbus-1/services/$svc" "$LAB_DIR/dbus-services/"
  done
  for svc in "$@"; do extensions+="${extensions:+, }'$svc'"; done
  gsettings set org.gnome.shell enabled-extensions "[$extensions]"
  # Neither the welcome tour nor a hot corner under the test's pointer.
  gsettings set org.gnome.shell welcome-dialog-last-shown-version '999'
  gsettings set org.gnome.desktop.interface enable-hot-corners false
  local services="<servicedir>$LAB_DIR/dbus-services</servicedir>"
  lab_start_bus session "unix:dir=$XDG_RUNTIME_DIR" "$services" || return 1
  DBUS_SESSION_BUS_ADDRESS=$LAB_BUS_ADDRESS
  lab_start_bus system "unix:path=$XDG_RUNTIME_DIR/system_bus_socket" "$services" || return 1
  DBUS_SYSTEM_BUS_ADDRESS=$LAB_BUS_ADDRESS
  export DBUS_SESSION_BUS_ADDRESS DBUS_SYSTEM_BUS_ADDRESS
  lab_spawn gnome-shell --headless --wayland --virtual-monitor 1280x800 --wayland-display=wl-gnome \
    >"$LAB_DIR/gnome-shell.log" 2>&1 </dev/null
  QR_GNOME_PID=$LAB_LAST_PID
  lab_wait 30 test -S "$XDG_RUNTIME_DIR/wl-gnome" || { echo "gnome: no Wayland socket" >&2; return 1; }
  export WAYLAND_DISPLAY=wl-gnome
  lab_wait 15 _gnome_xwayland || { echo "gnome: no XWayland" >&2; return 1; }
  DISPLAY=$(_gnome_xwayland)
  XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* | head -1)
  export DISPLAY XAUTHORITY
  lab_wait 15 xdpyinfo || { echo "gnome: XWayland $DISPLAY does not answer" >&2; return 1; }
  _gnome_input_up || return 1
  # In a real session the shell's notification helper is started on the first notification's call;
  # here it is asked by name, so that org.freedesktop.Notifications is there from the start.
  dbus-send --session --print-reply --dest=org.gnome.Shell.Notifications /org/gnome/Shell/Notifications \
    org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1
  lab_wait 10 lab_has_bus_name org.freedesktop.Notifications || { echo "gnome: no notifications" >&2; return 1; }
  # The shell starts in the overview, and opens it late on a busy machine: closed, and seen closed
  # for a second on end.
  lab_wait 20 _gnome_overview_stays_closed || { echo "gnome: the overview stays open" >&2; return 1; }
  # The virtual keyboard's first key goes nowhere: Escape, which does nothing on the desktop.
  gnome_input key Escape
}

_gnome_overview_active() {
  dbus-send --session --print-reply --dest=org.gnome.Shell /org/gnome/Shell org.freedesktop.DBus.Properties.Get \
    string:org.gnome.Shell string:OverviewActive | grep -q 'boolean true'
}
_gnome_overview_stays_closed() {
  dbus-send --session --print-reply --dest=org.gnome.Shell /org/gnome/Shell org.freedesktop.DBus.Properties.Set \
    string:org.gnome.Shell string:OverviewActive variant:boolean:false >/dev/null || return 1
  local _
  for _ in 1 2 3 4 5; do
    sleep 0.2
    _gnome_overview_active && return 1
  done
  return 0
}

_gnome_input_up() {
  mkfifo "$LAB_DIR/input.fifo"
  lab_spawn sh -c "exec /usr/bin/python3 '$QR_GNOME_DIR/gnome_input.py' <'$LAB_DIR/input.fifo' 2>'$LAB_DIR/input.log'"
  # Holds the pipe open between commands.
  lab_spawn sh -c "exec sleep 100000 >'$LAB_DIR/input.fifo'"
  lab_wait 10 grep -q ready "$LAB_DIR/input.log" || { echo "gnome: no input: $(cat "$LAB_DIR/input.log")" >&2; return 1; }
}

gnome_input() { echo "$*" >"$LAB_DIR/input.fifo"; sleep 0.25; }
gnome_shot() { /usr/bin/python3 "$QR_GNOME_DIR/gnome_shot.py" "$1" share "${@:2}"; }
gnome_find() { /usr/bin/python3 "$QR_GNOME_DIR/gnome_shot.py" "$1" find "${@:2}"; }

# What the session bus started for the session (the accessibility bus, GNOME's notification helper)
# lives on after it: found by the session's own XDG_RUNTIME_DIR in its environment, stopped by PID.
_gnome_stop_strays() {
  local p comm
  for p in $(ls /proc | grep -E '^[0-9]+$'); do
    [ "$p" = "$$" ] && continue
    comm=$(cat "/proc/$p/comm" 2>/dev/null) || continue
    case $comm in bash | sh | tr | grep | ls | cat | sleep | awk | sed) continue ;; esac
    { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qxF "XDG_RUNTIME_DIR=$LAB_DIR/xdg" && lab_stop_pid "$p"
  done
}
