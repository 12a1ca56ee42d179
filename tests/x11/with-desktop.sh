#!/usr/bin/env bash
# with-desktop.sh PROGRAM ARGS... : runs PROGRAM on a private Xvfb with openbox (no tray host,
# no bus: the tests start what else they need) and stops both by PID afterwards.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
case " $* " in
  *" --gtest_list_tests "*) exec "$@" ;;  # listing the tests needs no desktop
esac
LAB_DBUS=0 LAB_TRAY=0 LAB_NOTIFY=0
. "$here/../e2e/lab-env.sh"
lab_up || exit 1
"$@"
rc=$?
lab_down
exit $rc
