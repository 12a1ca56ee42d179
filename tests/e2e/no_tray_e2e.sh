#!/usr/bin/env bash
# no_tray_e2e.sh BIN_DIR - the program on a private headless desktop without a tray host.
#
# Five seconds after the start it says once, on stderr and in one desktop notification, that
# there is no tray, and shows its status window, which Escape then only minimises; when a tray
# host starts, the icon embeds and the window hides behind it.
# Prints one line per check and "N passed, N failed"; exits 1 on any failure.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bin_dir=${1:-}
. "$here/checks.sh"
. "$here/lab-env.sh"
. "$here/program-probe.sh"

check "BIN_DIR holds the program" test -x "${bin_dir:-/nowhere}/quillrest" || finish
check "the tools are installed" _lab_need xdotool xprop xwininfo dbus-monitor trayer /usr/bin/python3 || finish
export LAB_TRAY_LATER=1
check "a headless desktop without a tray starts" lab_up || finish

# Every notification the program sends, as the bus carries it.
lab_spawn dbus-monitor --session "type='method_call',interface='org.freedesktop.Notifications',member='Notify'" \
  >"$LAB_DIR/notify.log" 2>&1
notifications() { grep -c 'member=Notify' "$LAB_DIR/notify.log"; }
one_notification() { [ "$(notifications)" -eq 1 ]; }
notification_names_it() { grep -q 'XEmbed tray nor a StatusNotifierItem watcher' "$LAB_DIR/notify.log"; }
# The status window's state as the window manager keeps it (ICCCM WM_STATE): Normal, Iconic, or
# none once the program has withdrawn it.
wm_state_is() { [ "$(xprop -id "$status" WM_STATE 2>/dev/null | sed -n 's/^[[:space:]]*window state: //p')" = "$1" ]; }
withdrawn() { [ -n "$status" ] && ! wm_state_is Normal && ! wm_state_is Iconic; }
said_on_stderr() { [ "$(grep -c ' warning: no tray on this desktop' "$LAB_DIR/quillrest.log")" -eq 1 ]; }

check "the program is ready to start" program_prepare "$bin_dir" 600 20 || finish
program_start

check "the program says on stderr that there is no tray" lab_wait 10 said_on_stderr
check "and sends one desktop notification" lab_wait 5 one_notification
check "which names what is missing" notification_names_it
check "the status window is shown" lab_wait 5 status_shown
status=$(status_window)
xdotool key --window "$status" Escape
check "Escape only minimises it, the only way to the program" lab_wait 5 wm_state_is Iconic
sleep 2
check "nothing more is said" one_notification
check "still said once on stderr" said_on_stderr

# The lab's own starter (trayer), so that lab_down stops this tray host too.
lab_start_tray
check "a tray host starts" lab_has_tray
check "the icon embeds" lab_wait 10 icon_count_is 1
check "the status window is withdrawn behind it" lab_wait 5 withdrawn
finish
