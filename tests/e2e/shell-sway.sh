# shellcheck shell=bash
# shell-sway.sh - a private headless sway session for end-to-end tests. Source after lab-env.sh;
# `sway_lab_up` instead of lab_up, `lab_down` stops it (the processes are in LAB_PIDS).
#
#   sway (wlroots headless back end, pixman renderer) with LAB_OUTPUTS outputs of 1280x800 side
#   by side (default 2), XWayland started at once, swaybar with its tray, on a private session bus and dunst.
#   sway refuses to run as root: the bus, sway and everything of the session run as user nobody
#   (sway_run CMD...); root reaches the sockets from outside (swaymsg, wtype, grim, X clients).
#   The background is a solid green, so that the program's black lock screen tells from it.
#
# After sway_lab_up: WAYLAND_DISPLAY, DISPLAY (XWayland), SWAYSOCK, DBUS_SESSION_BUS_ADDRESS,
# XDG_RUNTIME_DIR, XDG_SESSION_TYPE=wayland and XDG_CURRENT_DESKTOP=sway are exported.
# sway_shot FILE: a screenshot of every output (grim); focused_app: app_id or X class of the
# focused window (swaymsg -t get_tree); sway_click X Y: a left click there (needs SWAY_POINTER_TOOL).

SWAY_RUNAS=(setpriv --reuid=65534 --regid=65534 --clear-groups)
sway_run() { "${SWAY_RUNAS[@]}" "$@"; }

_sway_config() {
  local n x=0
  {
    for n in $(seq 1 "${LAB_OUTPUTS:-2}"); do
      echo "output HEADLESS-$n mode 1280x800 position $x 0 bg #20a040 solid_color"
      x=$((x + 1280))
    done
    echo "xwayland force"
    echo "default_border none"
    # The end-to-end test's way to move the focus from outside, as a user's binding would.
    echo "bindsym Mod4+f [app_id=\"native-term\"] focus"
    # A binding that leaves a trace: whether the compositor ran it.
    echo "bindsym Mod4+Return exec echo ran >>$LAB_DIR/binding.txt"
    echo "bar {"
    echo "  position top"
    echo "  status_command while date +%T; do sleep 1; done"
    echo "  tray_output *"
    echo "}"
  } >"$LAB_DIR/sway.config"
}

_sway_xwayland_display() { sed -n 's/.*Starting Xwayland on \(:[0-9]*\).*/\1/p' "$LAB_DIR/sway.log" | tail -1; }

sway_lab_up() {
  _lab_need sway swaymsg swaybar Xwayland grim wtype setpriv dbus-daemon dunst xdpyinfo xhost || return 1
  LAB_PIDS=()
  LAB_DIR=$(mktemp -d /tmp/quillrest-sway.XXXXXX)
  LAB_OWN_DIR=1
  chmod 755 "$LAB_DIR"
  trap lab_down EXIT
  export XDG_RUNTIME_DIR=$LAB_DIR/xdg HOME=$LAB_DIR/home
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  mkdir -p "$HOME"
  chown 65534:65534 "$XDG_RUNTIME_DIR" "$HOME"
  unset DISPLAY WAYLAND_DISPLAY SWAYSOCK
  # nobody's session bus, which root may use too.
  lab_start_bus session "unix:dir=$XDG_RUNTIME_DIR" "<standard_session_servicedirs/>" "${SWAY_RUNAS[@]}" ||
    _lab_fail "dbus-daemon did not start" || return 1
  export DBUS_SESSION_BUS_ADDRESS=$LAB_BUS_ADDRESS
  _sway_config
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=${LAB_OUTPUTS:-2} \
    lab_spawn "${SWAY_RUNAS[@]}" sway --config "$LAB_DIR/sway.config" --verbose >"$LAB_DIR/sway.log" 2>&1
  LAB_SWAY_PID=$LAB_LAST_PID
  lab_wait 15 sh -c "ls $XDG_RUNTIME_DIR/sway-ipc.*.sock" || _lab_fail "sway did not start: $(tail -3 "$LAB_DIR/sway.log")" || return 1
  export SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock | head -1)
  lab_wait 10 sh -c "ls $XDG_RUNTIME_DIR/wayland-*[0-9]" || _lab_fail "sway has no Wayland socket" || return 1
  export WAYLAND_DISPLAY=$(basename "$(ls "$XDG_RUNTIME_DIR"/wayland-*[0-9] | head -1)")
  lab_wait 10 _sway_xwayland_display || _lab_fail "sway started no XWayland" || return 1
  export DISPLAY=$(_sway_xwayland_display)
  lab_wait 10 sway_run xdpyinfo || _lab_fail "XWayland $DISPLAY does not answer" || return 1
  sway_run xhost +si:localuser:root >/dev/null
  export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway
  # A headless seat has a keyboard only while a virtual one exists, and a client binds it only
  # when the seat says so: each wtype's keys would be gone before the client listens. One that
  # stays (and types nothing) keeps the seat's keyboard for the whole session, as on a real desk.
  lab_spawn wtype -s 86400000 >"$LAB_DIR/wtype-hold.log" 2>&1
  # The same for the pointer, where the caller names a tool for it (SWAY_POINTER_TOOL: "hold" keeps
  # a virtual pointer until it is stopped, "click X Y" clicks at X,Y of the layout).
  if [ -n "${SWAY_POINTER_TOOL:-}" ]; then
    lab_spawn "$SWAY_POINTER_TOOL" hold >"$LAB_DIR/pointer-hold.log" 2>&1
  fi
  lab_spawn sway_run dunst >"$LAB_DIR/dunst.log" 2>&1
  lab_wait 10 lab_has_bus_name org.kde.StatusNotifierWatcher || _lab_fail "swaybar's tray did not start" || return 1
}

sway_shot() { grim "$1" 2>>"$LAB_DIR/grim.log"; }
sway_click() { LAYOUT_WIDTH=$((1280 * ${LAB_OUTPUTS:-2})) LAYOUT_HEIGHT=800 "$SWAY_POINTER_TOOL" click "$1" "$2"; }

focused_app() {
  swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
def walk(n):
    yield n
    for k in ("nodes", "floating_nodes"):
        for c in n.get(k, []):
            yield from walk(c)
for n in walk(json.load(sys.stdin)):
    if n.get("focused"):
        print(n.get("app_id") or n.get("window_properties", {}).get("class") or n.get("type"))'
}
