#!/bin/sh
# Runs a Windows program under Wine for CMake and CTest (the toolchain's
# emulator), in the build's own quiet prefix and on a private X server, and
# passes its exit status through (Windows keeps the low 8 bits).
#
# Wine's own processes (wineserver, services.exe, explorer.exe) inherit the
# stdio of whichever program starts them and outlive it; CTest would then wait
# for the test's pipes until its time-out. So they are started here, once, under
# a lock, with stdio and the lock closed, and the program's stderr goes through
# a file. The X server is the prefix's own (its display number is kept in the
# prefix), never the caller's DISPLAY: one wineserver keeps the display of its
# first program. scripts/wine/shutdown.sh stops both.
set -u
here=$(cd "$(dirname "$0")" && pwd)
: "${WINEPREFIX:?set WINEPREFIX (the windows test preset does)}"
export WINEPREFIX WINEARCH=win64 WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
display_file=$WINEPREFIX/.quillrest-display
xvfb_pid_file=$WINEPREFIX/.quillrest-xvfb-pid
mkdir -p "$WINEPREFIX"

# Starts the prefix's X server unless it runs; Xvfb picks a free display
# itself (-displayfd) and writes its number once it accepts clients.
start_display() {
  if [ -s "$xvfb_pid_file" ] && kill -0 "$(cat "$xvfb_pid_file")" 2>/dev/null && [ -s "$display_file" ]; then
    return 0
  fi
  rm -f "$display_file"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$display_file" </dev/null >/dev/null 2>&1 9>&- &
  echo $! >"$xvfb_pid_file"
  tries=0
  while ! [ -s "$display_file" ] && [ $tries -lt 100 ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
  [ -s "$display_file" ] || { echo "run.sh: the private X server did not start" >&2; return 1; }
  # A running wineserver belongs to an X server that is gone.
  "$wineserver" -k </dev/null >/dev/null 2>&1 9>&-
  return 0
}

(
  flock 9
  start_display || exit 1
  DISPLAY=:$(head -n 1 "$display_file")
  export DISPLAY
  [ -f "$WINEPREFIX/.quillrest-ready" ] || sh "$here/prefix.sh" </dev/null >/dev/null 2>&1 9>&-
  # rc 0: this call started the server, so Wine's own processes are started now too.
  if "$wineserver" -p </dev/null >/dev/null 2>&1 9>&-; then
    "$wine64" wineboot </dev/null >/dev/null 2>&1 9>&-
  fi
) 9>"$WINEPREFIX/.lock" || exit 1
DISPLAY=:$(head -n 1 "$display_file")
export DISPLAY
err=$(mktemp)
"$wine64" "$@" 2>"$err"
rc=$?
cat "$err" >&2
rm -f "$err"
exit $rc
