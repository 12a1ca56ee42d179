# shellcheck shell=bash
# lab-env.sh - a private headless desktop for tests, the demo and the benchmarks.
# Source it, then `lab_up`; `lab_down` stops everything again (lab_up installs it as the EXIT trap).
#
#   Xvfb (on a random free display number), a session D-Bus, a window manager, a tray host and a
#   notification daemon. LAB_DBUS=0 / LAB_TRAY=0 / LAB_NOTIFY=0 leave out the bus, the tray host,
#   the notification daemon.
#   LAB_WM=openbox|xfwm4   the window manager (default openbox)
#   LAB_TRAY=trayer|xfce|lxqt  the tray host (default trayer; 1 is trayer too):
#                       trayer  an XEmbed tray, a DOCK panel at the bottom right
#                       xfce    xfce4-panel at the top with its systray plugin (shell-xfce.sh)
#                       lxqt    lxqt-panel at the bottom with only its StatusNotifierItem plugin
#                               (shell-lxqt.sh)
#   LAB_TRAY_LATER=1    lab_up leaves the tray host out; lab_start_tray starts it when wanted
#   LAB_NOTIFY=dunst|xfce   the notification daemon: dunst (default; 1 is dunst too) or xfce4-notifyd
#   LAB_SCREEN=WxHxD    screen of the X server (default 1280x800x24)
#   LAB_TRAY_WIDTH=N    the tray panel N pixels wide (default: as wide as its icons)
#   LAB_MONITORS="WxH+X+Y WxH+X+Y ..."  splits the screen into these RandR monitors, the first
#                       one primary (Xvfb has one output; monitors are how it gets more screens)
#   LAB_PULSE=1         also a private PulseAudio server with one null sink "null"; its socket is
#                       $XDG_RUNTIME_DIR/pulse/native and PULSE_SERVER names it
#   LAB_DIR             folder for logs (default: a new temporary folder, removed by lab_down)
#
# Every process is started here, recorded by PID and stopped by PID, in reverse order.
# A missing tool is an error, never a silent skip.
#
# The desktop's own processes (Xfce, LXQt) run through lab_desktop_env: a home of their own in
# the lab folder, so that nothing they write lands in the user's.
#
# After lab_up: DISPLAY, DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR (and PULSE_SERVER) are
# exported, and LAB_XVFB_PID, LAB_WM_PID, LAB_TRAY_PID, LAB_NOTIFY_PID, LAB_PULSE_PID name the processes.
# lab_spawn CMD... starts a further process that lab_down also stops (its PID: LAB_LAST_PID).
# lab_start_tray starts the tray host, lab_restart_tray stops it and starts a new one;
# lab_has_tray is true once the host is ready for icons.
# LAB_DOWN_HOOKS: names of functions that lab_down runs after stopping the recorded processes.
# lab_record_start FILE / lab_record_stop: records the null sink (mono, 44.1 kHz, s16le raw);
# LAB_RECORD_T0 is the wall-clock time (ns) of the file's first sample.

lab_wait() {  # lab_wait SECONDS CMD... : polls CMD every 50 ms until it succeeds
  local end=$(($(date +%s%N) + $1 * 1000000000))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$(date +%s%N)" -gt "$end" ] && return 1
    sleep 0.05
  done
}

lab_alive() {  # running and not a zombie
  [ -e "/proc/$1" ] && ! grep -q '^[0-9]* ([^)]*) Z' "/proc/$1/stat" 2>/dev/null
}

_lab_fail() {
  echo "lab: $*" >&2
  lab_down
  return 1
}

_lab_need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "lab: required tool '$tool' is not installed (scripts/install-deps.sh)" >&2; return 1; }
  done
}

# lab_desktop_env CMD... : becomes CMD (exec), so start it in the background (lab_spawn).
lab_desktop_env() {
  local home=$LAB_DIR/desktop-home
  mkdir -p "$home"
  exec env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
    XDG_DATA_HOME="$home/.local/share" "$@"
}

lab_has_wm() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

LAB_ENV_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# LAB_TRAY and LAB_NOTIFY: 1 (or nothing) names the default.
_lab_tray_kind() { [ "${LAB_TRAY:-1}" = 1 ] && echo trayer || echo "$LAB_TRAY"; }
_lab_notify_kind() { [ "${LAB_NOTIFY:-1}" = 1 ] && echo dunst || echo "$LAB_NOTIFY"; }
lab_notify_start_dunst() { lab_spawn dunst >"$LAB_DIR/dunst.log" 2>&1; }

# trayer's panel window (the one holding the embedded icons).
lab_tray_panel() { xwininfo -root -tree 2>/dev/null | awk '/\("panel" "trayer"\)/ {print $1; exit}'; }
lab_tray_ready_trayer() { [ -n "$(lab_tray_panel)" ]; }
lab_has_tray() { "lab_tray_ready_$(_lab_tray_kind)"; }

# A StatusNotifierItem host has registered with the watcher on the session bus.
lab_sni_host_registered() {
  dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
    string:IsStatusNotifierHostRegistered 2>/dev/null | grep -q 'boolean true'
}

lab_has_bus_name() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:"$1" 2>/dev/null | grep -q 'boolean true'
}

# The server resets when its last client leaves, and a client that connects during the
# reset is refused ("Failed to open the display"): a window manager that exits that way
# is started again.
_lab_start_wm() {
  local wm=(openbox --sm-disable)
  if [ "${LAB_WM:-openbox}" = xfwm4 ]; then
    lab_xfce_services_up || return 1
    wm=(lab_desktop_env xfwm4 --compositor=off --sm-client-disable)
  fi
  for _ in 1 2 3; do
    "${wm[@]}" >>"$LAB_DIR/wm.log" 2>&1 &
    LAB_WM_PID=$!
    LAB_PIDS+=("$LAB_WM_PID")
    _lab_wm_up && return 0
    lab_stop_pid "$LAB_WM_PID"
  done
  return 1
}

_lab_wm_up() {  # true once the window manager runs; false at once when it has exited
  local end=$(($(date +%s%N) + 10 * 1000000000))
  until lab_has_wm; do
    lab_alive "$LAB_WM_PID" || return 1
    [ "$(date +%s%N)" -gt "$end" ] && return 1
    sleep 0.05
  done
}

lab_tray_start_trayer() {
  local width=(--widthtype request)
  [ -n "${LAB_TRAY_WIDTH:-}" ] && width=(--widthtype pixel --width "$LAB_TRAY_WIDTH")
  trayer --edge bottom --align right "${width[@]}" --height 24 --SetDockType true \
    --SetPartialStrut true --transparent false --tint 0x333333 >>"$LAB_DIR/trayer.log" 2>&1 &
  LAB_TRAY_PID=$!
  LAB_PIDS+=("$LAB_TRAY_PID")
  lab_wait 10 lab_has_tray
}

# Sets LAB_TRAY_PID; true once the host is ready.
lab_start_tray() { "lab_tray_start_$(_lab_tray_kind)"; }

# Xvfb on a random display number from 100 to 999, so that parallel tests do not take a number
# another server has just left (its clean-up can remove the newcomer's socket). Xvfb refuses a
# number in use and then exits; -displayfd tells when ours accepts clients, so a test never talks
# to someone else's server by mistake.
# Prints a display number nobody else is starting or running a server on, and keeps it
# reserved (an atomic mkdir) until the caller's server holds its own lock. Two servers
# started on one number at once are not harmless: the one that loses removes the winner's
# socket as it exits, and the winner becomes unreachable. A server that is still shutting
# down removes its socket last, so a number whose lock or socket is left is passed over too.
_lab_reserve_display() {
  local number
  for _ in $(seq 1 1000); do
    number=$((RANDOM % 900 + 100))
    [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue
    mkdir "/tmp/quillrest-xdisplay-$number" 2>/dev/null || continue
    if [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; then
      rmdir "/tmp/quillrest-xdisplay-$number"
      continue
    fi
    echo "$number"
    return 0
  done
  return 1
}

_lab_start_xvfb() {
  local number
  for _ in 1 2 3 4 5; do
    number=$(_lab_reserve_display) || return 1
    rm -f "$LAB_DIR/displayfd"
    Xvfb ":$number" -displayfd 3 -screen 0 "${LAB_SCREEN:-1280x800x24}" -nolisten tcp \
      3>"$LAB_DIR/displayfd" >>"$LAB_DIR/xvfb.log" 2>&1 &
    LAB_XVFB_PID=$!
    LAB_PIDS+=("$LAB_XVFB_PID")
    for _ in $(seq 1 200); do  # up to 10 s; a refused number ends the server at once
      if grep -q . "$LAB_DIR/displayfd"; then
        export DISPLAY=":$number"
        # From here on the server's own lock file keeps other starters away.
        rmdir "/tmp/quillrest-xdisplay-$number"
        return 0
      fi
      lab_alive "$LAB_XVFB_PID" || break
      sleep 0.05
    done
    rmdir "/tmp/quillrest-xdisplay-$number"
    lab_stop_pid "$LAB_XVFB_PID"
  done
  return 1
}

# The null sink's monitor keeps delivering samples (zeros when nothing plays), so a sample's
# offset in the file tells when it was played.
_lab_start_pulse() {
  local folder=$LAB_DIR/pulse
  mkdir -p "$folder" "$XDG_RUNTIME_DIR/pulse"
  chmod 700 "$folder" "$XDG_RUNTIME_DIR/pulse"
  # Nothing of the user's session: the server keeps to the lab folder, and as root it would
  # otherwise insist on system mode.
  env -i PATH="$PATH" HOME="$folder" XDG_RUNTIME_DIR="$folder" PULSE_RUNTIME_PATH="$folder" \
    XDG_CONFIG_HOME="$folder/config" \
    pulseaudio --daemonize=no --system=no -n --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
    -L "module-null-sink sink_name=null rate=44100" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$XDG_RUNTIME_DIR/pulse/native" \
    >>"$LAB_DIR/pulseaudio.log" 2>&1 &
  LAB_PULSE_PID=$!
  LAB_PIDS+=("$LAB_PULSE_PID")
  export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
  # No client may start a server of its own behind our back when this one is slow or gone.
  echo "autospawn = no" >"$folder/client.conf"
  export PULSE_CLIENTCONFIG="$folder/client.conf"
  lab_wait 10 pactl info
}

lab_record_start() {  # lab_record_start FILE
  LAB_RECORD_FILE=$1
  parecord --raw --device=null.monitor --latency-msec=20 --channels=1 --rate=44100 --format=s16le \
    "$LAB_RECORD_FILE" >>"$LAB_DIR/parecord.log" 2>&1 &
  LAB_RECORD_PID=$!
  LAB_PIDS+=("$LAB_RECORD_PID")
  # Samples flow once the file holds some 90 ms of them; the first one is that much older.
  lab_wait 5 _lab_recording || return 1
  local now size
  now=$(date +%s%N)
  size=$(stat -c %s "$LAB_RECORD_FILE")
  export LAB_RECORD_T0=$((now - size * 1000000000 / (2 * 44100)))
}
_lab_recording() { [ "$(stat -c %s "$LAB_RECORD_FILE" 2>/dev/null || echo 0)" -gt 8192 ]; }

lab_record_stop() {  # SIGINT lets parecord write out what it holds
  kill -INT "$LAB_RECORD_PID" 2>/dev/null || true
  lab_wait 5 _lab_gone "$LAB_RECORD_PID"
  lab_stop_pid "$LAB_RECORD_PID"
}
_lab_gone() { ! lab_alive "$1"; }

# LAB_MONITORS: the first monitor takes the server's one output and is primary, the others
# have none; Qt and the window manager read monitors, not outputs.
_lab_set_monitors() {
  local spec n=0 name w h x y
  for spec in $LAB_MONITORS; do
    [[ $spec =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || { echo "lab: bad monitor '$spec'" >&2; return 1; }
    w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
    name=lab$n
    # Physical size for 96 dpi.
    if [ "$n" -eq 0 ]; then
      xrandr --setmonitor "*$name" "$w/$((w * 254 / 960))x$h/$((h * 254 / 960))+$x+$y" screen >/dev/null 2>&1 || return 1
    else
      xrandr --setmonitor "$name" "$w/$((w * 254 / 960))x$h/$((h * 254 / 960))+$x+$y" none >/dev/null 2>&1 || return 1
    fi
    n=$((n + 1))
  done
  [ "$(xrandr --listmonitors | sed -n 's/^Monitors: //p')" -eq "$n" ]
}

lab_up() {
  local tools=(Xvfb xprop xwininfo "${LAB_WM:-openbox}")
  # The desktops beyond openbox, trayer and dunst have their starters in files of their own.
  if [ "${LAB_WM:-}" = xfwm4 ] || [ "$(_lab_tray_kind)" = xfce ] || [ "$(_lab_notify_kind)" = xfce ]; then
    . "$LAB_ENV_DIR/shell-xfce.sh"
  fi
  [ "$(_lab_tray_kind)" = lxqt ] && . "$LAB_ENV_DIR/shell-lxqt.sh"

  [ -n "${LAB_MONITORS:-}" ] && tools+=(xrandr)
  [ "${LAB_PULSE:-0}" = 1 ] && tools+=(pulseaudio pactl parecord)
  [ "${LAB_DBUS:-1}" = 1 ] && tools+=(dbus-daemon dbus-send)
  [ "$(_lab_tray_kind)" = trayer ] && tools+=(trayer)
  [ "$(_lab_notify_kind)" = dunst ] && tools+=(dunst)
  _lab_need "${tools[@]}" || return 1
  [ "${LAB_NOTIFY:-1}" != 0 ] && [ "${LAB_DBUS:-1}" != 1 ] && { echo "lab: the notification daemon needs the session bus" >&2; return 1; }

  LAB_PIDS=()
  if [ -z "${LAB_DIR:-}" ]; then
    LAB_DIR=$(mktemp -d /tmp/quillrest-lab.XXXXXX)
    LAB_OWN_DIR=1
  fi
  trap lab_down EXIT

  _lab_start_xvfb || _lab_fail "Xvfb did not start: $(tail -3 "$LAB_DIR/xvfb.log")" || return 1
  export XDG_RUNTIME_DIR="$LAB_DIR/xdg"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"

  if [ "${LAB_PULSE:-0}" = 1 ]; then
    _lab_start_pulse || _lab_fail "pulseaudio did not start: $(tail -3 "$LAB_DIR/pulseaudio.log")" || return 1
  fi

  if [ "${LAB_DBUS:-1}" = 1 ]; then
    lab_start_bus session "unix:dir=$XDG_RUNTIME_DIR" "<standard_session_servicedirs/>" ||
      _lab_fail "dbus-daemon did not start" || return 1
    export DBUS_SESSION_BUS_ADDRESS=$LAB_BUS_ADDRESS
  fi

  _lab_start_wm || _lab_fail "the window manager did not start: $(tail -3 "$LAB_DIR/wm.log")" || return 1

  # Only now: while no client is connected, the server's reset would undo the monitors.
  if [ -n "${LAB_MONITORS:-}" ]; then
    _lab_set_monitors || _lab_fail "the monitors '$LAB_MONITORS' could not be set: $(xrandr --listmonitors 2>&1)" || return 1
  fi


  if [ "${LAB_TRAY:-1}" != 0 ] && [ "${LAB_TRAY_LATER:-0}" != 1 ]; then
    lab_start_tray || _lab_fail "the tray host ($(_lab_tray_kind)) did not start" || return 1
  fi

  if [ "${LAB_NOTIFY:-1}" != 0 ]; then
    "lab_notify_start_$(_lab_notify_kind)"
    LAB_NOTIFY_PID=$LAB_LAST_PID
    lab_wait 10 lab_has_bus_name org.freedesktop.Notifications ||
      _lab_fail "the notification daemon ($(_lab_notify_kind)) did not start" || return 1
  fi
}

# Starts a private dbus-daemon; its address goes to LAB_BUS_ADDRESS and its pid joins LAB_PIDS. TYPE is session or
# system, LISTEN its address, SERVICES the line that names its service folders (a <servicedir> or
# <standard_session_servicedirs/>); any further words are a command that runs the daemon (as another
# user). Every user may talk to it and watch it: the checks ask the session's bus from outside.
lab_start_bus() {  # lab_start_bus TYPE LISTEN SERVICES [RUNNER...]
  local type=$1 listen=$2 services=$3
  shift 3
  cat >"$LAB_DIR/dbus-$type.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>$type</type>
  <listen>$listen</listen>
  <auth>EXTERNAL</auth>
  $services
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
    <allow user="*"/>
  </policy>
</busconfig>
CONF
  chmod 644 "$LAB_DIR/dbus-$type.conf"
  "$@" dbus-daemon --config-file="$LAB_DIR/dbus-$type.conf" --fork --nopidfile --print-address=1 --print-pid=1 \
    >"$LAB_DIR/dbus-$type.out" 2>"$LAB_DIR/dbus-$type.log" || return 1
  LAB_PIDS+=("$(sed -n 2p "$LAB_DIR/dbus-$type.out")")
  LAB_BUS_ADDRESS=$(sed -n 1p "$LAB_DIR/dbus-$type.out")
}

lab_spawn() {
  "$@" &
  LAB_LAST_PID=$!
  LAB_PIDS+=("$LAB_LAST_PID")
}

lab_stop_pid() {  # SIGTERM, up to 2 s, then SIGKILL; reaps it when it is our child
  local pid=$1
  # Each step may find the process gone already; that is no failure (callers may run set -e).
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 1 40); do
    lab_alive "$pid" || break
    sleep 0.05
  done
  if lab_alive "$pid"; then kill -9 "$pid" 2>/dev/null || true; fi
  wait "$pid" 2>/dev/null || true
}

lab_restart_tray() {
  lab_stop_pid "$LAB_TRAY_PID"
  lab_wait 5 _lab_no_tray
  lab_start_tray
}
_lab_no_tray() { ! lab_has_tray; }

lab_down() {
  local i
  trap - EXIT
  for ((i = ${#LAB_PIDS[@]} - 1; i >= 0; i--)); do
    lab_stop_pid "${LAB_PIDS[$i]}"
  done
  LAB_PIDS=()
  local hook
  for hook in ${LAB_DOWN_HOOKS:-}; do "$hook"; done
  LAB_DOWN_HOOKS=""
  if [ "${LAB_OWN_DIR:-0}" = 1 ] && [ "${LAB_KEEP:-0}" != 1 ]; then
    rm -rf "$LAB_DIR"
    unset LAB_DIR LAB_OWN_DIR
  fi
}
