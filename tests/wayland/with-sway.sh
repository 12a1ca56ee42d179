#!/usr/bin/env bash
# with-sway.sh PROGRAM ARGS... : runs PROGRAM in a private headless sway session (two outputs,
# see ../e2e/shell-sway.sh) and stops the session by PID afterwards.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
case " $* " in
  *" --gtest_list_tests "*) exec "$@" ;;  # listing the tests needs no compositor
esac
. "$here/../e2e/lab-env.sh"
. "$here/../e2e/shell-sway.sh"
LAB_OUTPUTS=2
sway_lab_up || exit 1
"$@"
rc=$?
lab_down
exit $rc
