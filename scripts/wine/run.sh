#!/bin/sh
# Runs a Windows program under Wine for CMake and CTest (the toolchain's
# emulator), in the build's own quiet prefix and on a private X server, and
# passes its exit status through (Windows keeps the low 8 bits).
#
# Wine's own processes (wineserver, services.exe, explorer.exe) inherit the
# stdio of whichever program starts them and outlive it; CTest would then wait
# for the test's pipes until its time-out. So they are started here, once, under
# a lock, with stdio and the lock closed, and the program's stderr goes through
# a file.
set -u
here=$(cd "$(dirname "$0")" && pwd)
: "${WINEPREFIX:?set WINEPREFIX (the windows test preset does)}"
export WINEPREFIX WINEARCH=win64 WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
mkdir -p "$WINEPREFIX"
(
  flock 9
  [ -f "$WINEPREFIX/.quillrest-ready" ] || sh "$here/prefix.sh" </dev/null >/dev/null 2>&1 9>&-
  # rc 0: this call started the server, so Wine's own processes are started now too.
  if "$wineserver" -p </dev/null >/dev/null 2>&1 9>&-; then
    "$wine64" wineboot </dev/null >/dev/null 2>&1 9>&-
  fi
) 9>"$WINEPREFIX/.lock"
err=$(mktemp)
"$wine64" "$@" 2>"$err"
rc=$?
cat "$err" >&2
rm -f "$err"
exit $rc
