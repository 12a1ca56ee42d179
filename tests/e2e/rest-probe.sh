# shellcheck shell=bash
# rest-probe.sh - the rest windows of the program, seen from outside. Source after program-probe.sh.
#   monitor_rects          one "X Y W H" line per monitor, the primary one first
#   primary_rect, desktop_rect (the bounding rectangle of all monitors)
#   reminder_window        the corner countdown before a rest
#   lock_window            the lock screen
#   question_window        the window titled "kplAskDlg"; question_objects, question_factors: its
#                          accessible objects (atspi) and the two numbers to multiply
#   top_window             the top-most viewable child of the root window (XQueryTree order)
#   colours X Y W H        pixel counts of a rectangle of the screen (xprobe.py colours)
#   dock_viewable, dock_withdrawn, iconic ID, display_blanked, display_awake
#   record_offset NS, rms_db FILE FROM LEN [FILTER...], rough_frequency FILE FROM LEN

QR_QUESTION_TITLE="kplAskDlg"
xprobe() { /usr/bin/python3 "$QR_PROBE_DIR/xprobe.py" "$@"; }
now_ns() { date +%s%N; }

# "W/mmWxH/mmH+X+Y" lines of xrandr, the primary one (marked "*") first.
monitor_rects() {
  xrandr --listmonitors | awk '
    NR > 1 {
      split($3, g, /[x+]/); split(g[1], w, "/"); split(g[2], h, "/")
      line = g[3] " " g[4] " " w[1] " " h[1]
      if ($2 ~ /^\*/) primary = line; else others = others line "\n"
    }
    END { if (primary != "") print primary; printf "%s", others }'
}
primary_rect() { monitor_rects | head -1; }
desktop_rect() {
  monitor_rects | awk 'NR == 1 || $1 < l {l = $1} NR == 1 || $2 < t {t = $2}
    NR == 1 || $1 + $3 > r {r = $1 + $3} NR == 1 || $2 + $4 > b {b = $2 + $4}
    END {print l, t, r - l, b - t}'
}

window_override() { xwininfo -id "$1" 2>/dev/null | grep -q 'Override Redirect State: yes'; }
window_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
window_title() {  # _NET_WM_NAME, else WM_NAME
  local name
  name=$(xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
  [ -n "$name" ] || name=$(xprop -id "$1" WM_NAME 2>/dev/null | sed -n 's/^WM_NAME([A-Z_]*) = "\(.*\)"$/\1/p')
  echo "$name"
}

# The program's viewable override-redirect windows that are neither tray icons nor tooltips,
# with their rectangles: "ID X Y W H".
program_popups() {
  local w icons
  icons=$(tray_icons)
  for w in $(program_windows); do
    grep -qw "$(printf '0x%x' "$w")" <<<"$icons" && continue
    window_override "$w" || continue
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_NET_WM_WINDOW_TYPE_TOOLTIP' && continue
    echo "$w $(window_rect "$w")"
  done
}

# The reminder is small: 51x24 dialog units are well under 300x150 pixels at any font size.
reminder_window() { program_popups | awk '$4 < 300 && $5 < 150 {print $1; found = 1; exit} END {exit !found}'; }
reminder_shown() { reminder_window >/dev/null; }
reminder_gone() { ! reminder_shown; }

# The lock screen covers at least the primary monitor.
lock_window() {
  local pw ph
  read -r _ _ pw ph < <(primary_rect)
  program_popups | awk -v pw="$pw" -v ph="$ph" '$4 >= pw && $5 >= ph {print $1; found = 1; exit} END {exit !found}'
}
lock_shown() { lock_window >/dev/null; }
lock_gone() { ! lock_shown; }

question_window() {
  local w
  for w in $(program_windows); do
    [ "$(window_title "$w")" = "$QR_QUESTION_TITLE" ] && { echo "$w"; return 0; }
  done
  return 1
}
question_shown() { question_window >/dev/null; }
question_gone() { ! question_shown; }
# The accessible objects of the window titled kplAskDlg (atspi_texts.py lines).
question_objects() {
  atspi | awk -F'\t' -v t="$QR_QUESTION_TITLE" '
    inside && $1 <= depth {inside = 0}
    inside {print}
    !inside && $3 == t && $4 == "showing" {inside = 1; depth = $1}'
}
question_factors() {  # the two number labels, left to right
  question_objects | awk -F'\t' '$2 == "label" && $3 ~ /^[0-9]+$/ {split($5, r, ","); print r[1], $3}' |
    sort -n | awk '{print $2}' | tr '\n' ' '
}
# A window just shown reaches the accessibility bus in pieces: wait until both numbers are there.
question_has_factors() { [ "$(wc -w <<<"$(question_factors)")" -eq 2 ]; }

# The child of the root window that holds ID (ID itself, or the window manager's frame).
top_level_of() {
  local w=$1 parent root
  root=$(xwininfo -root | awk '/Window id:/ {print $4; exit}')
  while :; do
    parent=$(xwininfo -children -id "$w" 2>/dev/null | awk '/Parent window id:/ {print $4; exit}')
    [ -n "$parent" ] || return 1
    [ $((parent)) -eq $((root)) ] && { printf '0x%x\n' $((w)); return 0; }
    w=$parent
  done
}
# Windows that show on the screen: viewable, more than a pixel, not parked outside it (as the
# window manager's own helper windows are).
top_window() {
  local sw sh
  read -r _ _ sw sh < <(desktop_rect)
  xprobe stack | awk -v sw="$sw" -v sh="$sh" '$2 == "viewable" && $6 * $7 > 1 && $4 + $6 > 0 && $5 + $7 > 0 &&
    $4 < sw && $5 < sh {top = $1} END {print top}'
}
# is_top ID : the window (or its frame) is the top-most viewable window on the screen.
is_top() {
  local top
  top=$(top_level_of "$1") || return 1
  [ $(($(top_window))) -eq $((top)) ]
}
lock_on_top() {
  local w
  w=$(lock_window) || return 1
  is_top "$w"
}
# above A B : A's top level is higher in the stacking order than B's.
above() {
  local a b
  a=$(top_level_of "$1") && b=$(top_level_of "$2") || return 1
  xprobe stack | awk -v a="$a" -v b="$b" '$1 == a {pa = NR} $1 == b {pb = NR} END {exit !(pa && pb && pa > pb)}'
}

colours() { xprobe colours "$@"; }
count_of() {  # count_of KIND "colours output"
  awk -v k="$1" '$1 == "total" {for (i = 1; i < NF; i += 2) if ($i == k) print $(i + 1)}' <<<"$2"
}
redbox_of() { awk '$1 == "redbox" {print $2, $3, $4, $5}' <<<"$1"; }

# The tray host's panel: the dock that the program hides during a rest.
dock_viewable() {
  local panel
  panel=$(lab_tray_panel)
  [ -n "$panel" ] && window_viewable "$panel"
}
dock_withdrawn() {
  local panel
  panel=$(lab_tray_panel)
  [ -n "$panel" ] && ! window_viewable "$panel"
}
dock_rect() { window_rect "$(lab_tray_panel)"; }

iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }
not_iconic() { ! iconic "$1"; }

# The display as MIT-SCREEN-SAVER sees it: blanked when the saver is on.
display_blanked() { [ "$(xprobe saver)" = on ]; }
display_awake() { [ "$(xprobe saver)" = off ]; }

# The first viewable window whose title is exactly TITLE.
window_titled() {
  local w
  for w in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
    [ "$(window_title "$w")" = "$1" ] && { echo "$w"; return 0; }
  done
  return 1
}
any_window_titled() {  # mapped or not
  local w
  for w in $(xdotool search --name "^$1\$" 2>/dev/null); do
    [ "$(window_title "$w")" = "$1" ] && { echo "$w"; return 0; }
  done
  return 1
}

# Sound: the recording of lab_record_start, 44.1 kHz mono s16le.
record_offset() {  # record_offset NS : seconds into the recording of that wall-clock time
  awk -v t="$1" -v t0="$LAB_RECORD_T0" 'BEGIN {printf "%.3f", (t - t0) / 1e9}'
}
# rms_db FILE FROM LEN [sox effect...] : RMS level in dB of that slice (-999 for silence).
rms_db() {
  local file=$1 from=$2 len=$3
  shift 3
  sox -t raw -r 44100 -e signed -b 16 -c 1 "$file" -n trim "$from" "$len" "$@" stats 2>&1 |
    awk '/^RMS lev dB/ {v = $4} END {if (v == "" || v == "-inf") v = -999; print v}'
}
rough_frequency() {
  sox -t raw -r 44100 -e signed -b 16 -c 1 "$1" -n trim "$2" "$3" stat 2>&1 | awk '/^Rough +frequency/ {print $3}'
}
db_above() { awk -v a="$1" -v b="$2" 'BEGIN {exit !(a > b)}'; }
