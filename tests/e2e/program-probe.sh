# shellcheck shell=bash
# program-probe.sh - start the program on the lab desktop (lab-env.sh) and look at it from outside.
# Source after lab-env.sh. Functions (all usable as check commands):
#   program_prepare BIN_DIR WORK_SECONDS RELAX_SECONDS [home|company]  copies the program
#                      (executable, libraries, resource/) into the lab folder (QR_APP) with a
#                      profile/ folder holding those settings (default: home mode)
#   program_start      starts the copy (QR_PID; stopped by lab_down); Qt's accessibility is on so
#                      that window texts can be read over the accessibility bus; QR_RUNAS: a
#                      command prefix that runs it as another user (the sway session's)
#   shows_text TEXT    an accessible text of the program is on screen
#   tray_icons, icon_count_is N, icon_rect, click_icon BUTTON
#   status_window, status_shown, status_hidden   the status window "QRT定时休息工具"
#   balloon_window     a balloon (a tooltip-type window larger than a tooltip)
#   menu_shown, program_gone

QR_PROBE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
QR_STATUS_TITLE="QRT定时休息工具"

program_prepare() {
  local bin_dir=$1 work=$2 relax=$3 mode=${4:-home} home_mode
  case $mode in
    home) home_mode=1 ;;
    company) home_mode=0 ;;
    *)
      echo "program: mode '$mode' is neither home nor company" >&2
      return 1
      ;;
  esac
  [ -x "$bin_dir/quillrest" ] || {
    echo "program: no executable quillrest in '$bin_dir'" >&2
    return 1
  }
  QR_APP=$LAB_DIR/app
  QR_HOME=$LAB_DIR/home
  mkdir -p "$QR_APP" "$QR_HOME"
  # The program's folder as it is installed; the build folder's test programs stay behind.
  cp -a "$bin_dir/quillrest" "$bin_dir"/*.so "$bin_dir/resource" "$QR_APP/"
  mkdir -p "$QR_APP/profile"
  # The settings file as the program writes it: UTF-8, CR LF line ends, one space of indentation.
  printf '%s\r\n' '<?xml version="1.0" encoding="UTF-8"?>' '<profile>' " <workTime>$work</workTime>" \
    " <relaxTime>$relax</relaxTime>" " <homeMode>$home_mode</homeMode>" ' <relaxAtFullScreen>0</relaxAtFullScreen>' \
    '</profile>' >"$QR_APP/profile/Quillrest.xml"
}

program_start() {  # program_start [ARGUMENT]...
  (cd "$LAB_DIR" && HOME=$QR_HOME XDG_CONFIG_HOME=$QR_HOME/.config LANG=C.UTF-8 TZ=UTC QT_QPA_PLATFORM=xcb \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec ${QR_RUNAS:-} "$QR_APP/quillrest" "$@" >"$LAB_DIR/quillrest.log" 2>&1) &
  QR_PID=$!
  LAB_PIDS+=("$QR_PID")
}

atspi() { /usr/bin/python3 "$QR_PROBE_DIR/atspi_texts.py" "$QR_PID"; }
on_accessibility_bus() { atspi >/dev/null; }
shows_text() { atspi | awk -F'\t' -v t="$1" '$3 == t && $4 == "showing" {found = 1} END {exit !found}'; }

# Windows in the tray host's panel that belong to the program: its embedded icons.
tray_icons() {
  local panel w
  panel=$(lab_tray_panel)
  [ -n "$panel" ] || return 0
  for w in $(xwininfo -tree -id "$panel" | awk '$1 ~ /^0x/ {print $1}'); do
    xprop -id "$w" _NET_WM_PID 2>/dev/null | grep -qw "$QR_PID" && echo "$w"
  done
}
icon_count_is() { [ "$(tray_icons | wc -l)" -eq "$1" ]; }

window_rect() {  # window_rect ID : prints "X Y W H" on the screen
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}'
}
icon_rect() {
  local w
  w=$(tray_icons | head -1)
  [ -n "$w" ] && window_rect "$w"
}
click_icon() {  # click_icon BUTTON : clicks the icon's centre, then moves the pointer away
  local x y w h
  read -r x y w h < <(icon_rect) || return 1
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click "$1"
  sleep 0.3
  # Away again, so that no tooltip covers what comes next; not for a menu, which follows the pointer.
  [ "$1" = 1 ] && xdotool mousemove 400 300
  return 0
}

program_windows() { xdotool search --onlyvisible --pid "$QR_PID" 2>/dev/null; }

# The visible status window (exact title; xdotool's --name is a loose regex).
status_window() {
  local w
  for w in $(program_windows); do
    if xprop -id "$w" _NET_WM_NAME 2>/dev/null | grep -qxF "_NET_WM_NAME(UTF8_STRING) = \"$QR_STATUS_TITLE\""; then
      echo "$w"
      return 0
    fi
  done
  return 1
}
status_shown() { status_window >/dev/null; }
status_hidden() { ! status_shown; }

balloon_window() {
  local w height
  for w in $(program_windows); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_NET_WM_WINDOW_TYPE_TOOLTIP' || continue
    read -r _ _ _ height < <(window_rect "$w")
    # A tooltip is one or two lines high; the balloon has a title, a text and a close button.
    if [ "$height" -gt 40 ]; then
      echo "$w"
      return 0
    fi
  done
  return 1
}

# A popup of the program: viewable, override-redirect, not a tooltip and not its tray icon.
menu_shown() {
  local w icons
  icons=$(tray_icons)
  for w in $(program_windows); do
    grep -qw "$(printf '0x%x' "$w")" <<<"$icons" && continue
    xwininfo -id "$w" | grep -q 'Override Redirect State: yes' || continue
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_NET_WM_WINDOW_TYPE_TOOLTIP' && continue
    return 0
  done
  return 1
}

program_gone() { ! lab_alive "$QR_PID"; }

# The program ends within SECONDS (default 10) with exit code 0.
exited_with_zero() {  # exited_with_zero [SECONDS]
  local rc
  lab_wait "${1:-10}" program_gone || return 1
  wait "$QR_PID"
  rc=$?
  [ "$rc" -eq 0 ] || echo "  exit code $rc" >&2
  [ "$rc" -eq 0 ]
}
