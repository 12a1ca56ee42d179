# shellcheck shell=bash
# program-probe.sh - start the program on the lab desktop (lab-env.sh) and look at it from outside.
# Source after lab-env.sh. Functions (all usable as check commands):
#   program_prepare BIN_DIR WORK_SECONDS RELAX_SECONDS [home|company]  copies the program
#                      (executable, libraries, resource/) into the lab folder (QR_APP) with a
#                      profile/ folder holding those settings (default: home mode)
#   program_start      starts the copy (QR_PID; stopped by lab_down); Qt's accessibility is on so
#                      that window texts can be read over the accessibility bus; QR_RUNAS: a
#                      command prefix that runs it as another user (the sway session's); QR_LOG:
#                      its output's file in the lab folder (default quillrest.log)
#   shows_text TEXT    an accessible text of the program is on screen
#   tray_icons, icon_count_is N, icon_rect, click_icon BUTTON
#   icon_drawn         the icon is on screen, in a window of its own or drawn by the tray host
#   no_xembed_icon     no XEmbed icon of the program is on screen
#   sni_registered     the StatusNotifierWatcher lists an item of the program
#   host_menu_layouts FILE, host_menu_is FILE ITEM..., click_host_menu_item FILE ITEM
#                      the menu a StatusNotifierItem host shows for the program
#   notices_sent FILE  the notifications in a dbus-monitor log, one line each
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
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec ${QR_RUNAS:-} "$QR_APP/quillrest" "$@" >"$LAB_DIR/${QR_LOG:-quillrest.log}" 2>&1) &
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
# A StatusNotifierItem host draws the icon itself: there it is found by its colour on the panel.
icon_rect() {
  local w area
  w=$(tray_icons | head -1)
  if [ -n "$w" ]; then
    window_rect "$w"
  else
    area=$(panel_rect)
    [ -n "$area" ] || return 1
    # shellcheck disable=SC2086
    /usr/bin/python3 "$QR_PROBE_DIR/xprobe.py" icon $area
  fi
}
icon_drawn() { icon_rect >/dev/null; }

# An XEmbed icon is a viewable window of the program embedded in another that the window
# manager does not manage (no WM_STATE; a managed window sits in the manager's frame).
no_xembed_icon() {
  local w root
  root=$(xwininfo -root | awk '/Window id:/ {print $4}')
  for w in $(program_windows); do
    xprop -id "$w" WM_STATE 2>/dev/null | grep -q 'window state' && continue
    [ "$(xwininfo -children -id "$w" | awk '/Parent window id:/ {print $4}')" != "$root" ] && return 1
  done
  return 0
}

# The tray host's panel on screen, "X Y W H": the widest window of the host.
panel_rect() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$LAB_TRAY_PID" 2>/dev/null); do
    window_rect "$w"
  done | sort -n -k3,3 | tail -1
}

# The watcher names an item by its bus name (and path); the bus tells whose connection that is.
sni_registered() {
  local item
  for item in $(dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
    string:RegisteredStatusNotifierItems 2>/dev/null | grep -o '"[^"]*"' | tr -d '"'); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.GetConnectionUnixProcessID string:"${item%%/*}" 2>/dev/null |
      grep -qw "uint32 $QR_PID" && return 0
  done
  return 1
}

# The menu a StatusNotifierItem host shows for the program: what the host read from the program's
# DBusMenu, as a dbus-monitor log with BUS_MONITOR_RULES shows it, and the host's popup on screen.
BUS_MONITOR_RULES=("type='method_call',interface='org.freedesktop.Notifications',member='Notify'"
  "type='method_call',interface='com.canonical.dbusmenu',member='GetLayout'" "type='method_return'")
host_menu_layouts() {  # host_menu_layouts FILE : "LABEL|LABEL|..." of each GetLayout answer, in order
  awk 'function field(name) {return match($0, name "=[^ ]*") ? substr($0, RSTART + length(name) + 1, RLENGTH - length(name) - 1) : ""}
    /^(method|signal|error) / {if (answer) print labels; answer = 0}
    /^method call .*member=GetLayout$/ {asked[field("sender") " " field("serial")] = 1}
    /^method return / && asked[field("destination") " " field("reply_serial")] {answer = 1; labels = ""}
    answer && /string "label"$/ {getline; sub(/^ *variant *string "/, ""); sub(/"$/, "")
      labels = labels (labels == "" ? "" : "|") $0}
    END {if (answer) print labels}' "$1"
}
host_popup_rect() {  # "X Y W H" of the tray host's popup menu
  local pid w
  for pid in "$LAB_TRAY_PID" $(pgrep -P "$LAB_TRAY_PID"); do
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_NET_WM_WINDOW_TYPE_POPUP_MENU' && window_rect "$w" && return 0
    done
  done
  return 1
}
host_menu_is() {  # host_menu_is FILE ITEM... : the host read exactly these items and shows its menu
  local file=$1
  shift
  [ "$(host_menu_layouts "$file" | tail -1)" = "$(printf '%s\n' "$@" | paste -sd'|')" ] && host_popup_rect >/dev/null
}
# The menu's items are equally tall; the pointer rests on the item first, so that the host's
# tooltip, which may cover the menu's top, goes away.
click_host_menu_item() {  # click_host_menu_item FILE ITEM : a left click on the item's middle
  local x y w h index count
  read -r x y w h < <(host_popup_rect) || return 1
  index=$(host_menu_layouts "$1" | tail -1 | tr '|' '\n' | grep -nxF "$2" | cut -d: -f1)
  count=$(host_menu_layouts "$1" | tail -1 | tr '|' '\n' | wc -l)
  [ -n "$index" ] || return 1
  xdotool mousemove $((x + w / 2)) $((y + h * (2 * index - 1) / (2 * count)))
  sleep 0.5
  xdotool click 1
}

# One line for each Notify call in a dbus-monitor log: "SUMMARY<TAB>urgency=TYPE N<TAB>icon=yes|no".
# The urgency hint should be a byte (some senders use another type); the icon is a themed icon's
# name (app_icon) or a picture in the hints.
notices_sent() {  # notices_sent FILE
  awk '/member=Notify$/ {call = 1; n = 0; urgency = "none"; icon = "no"; next}
    call && /^method |^signal |^error / {call = 0}
    call && /^   (string|uint32|int32)/ && n < 5 {n++; if (n == 3 && $0 !~ /string ""$/) icon = "yes"
      if (n == 4) {summary = $0; sub(/^ *string "/, "", summary); sub(/"$/, "", summary)}}
    call && /string "(image-data|image_data|image-path|image_path|icon_data)"/ {icon = "yes"}
    call && /string "urgency"/ {getline; urgency = $(NF - 1) " " $NF}
    call && /^   int32/ && n >= 5 {print summary "\turgency=" urgency "\ticon=" icon; call = 0}' "$1"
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
