#!/bin/sh
# Stops what scripts/wine/run.sh keeps running for a prefix: the wineserver
# with Wine's own processes, then the prefix's private X server. CTest runs it
# last (the test wine_shutdown, cleanup of the fixture "wine").
set -u
: "${WINEPREFIX:?set WINEPREFIX (the windows test preset does)}"
export WINEPREFIX
[ -d "$WINEPREFIX" ] || exit 0
(
  flock 9
  /usr/lib/wine/wineserver -k </dev/null >/dev/null 2>&1 9>&-
  pid_file=$WINEPREFIX/.quillrest-xvfb-pid
  if [ -s "$pid_file" ]; then
    kill "$(cat "$pid_file")" 2>/dev/null
    rm -f "$pid_file" "$WINEPREFIX/.quillrest-display"
  fi
) 9>"$WINEPREFIX/.lock"
exit 0
