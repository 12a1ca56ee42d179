# shellcheck shell=bash
# wine-env.sh - a Wine prefix of a Windows test's own, and what the tests read from it.
# Set WINEPREFIX (a folder of the test's; made on first use), then source this. Functions:
#   win_prefix_up      the prefix as scripts/wine/prefix.sh makes it (Chinese fonts, Managed=N),
#                      its wineserver started
#   win_run PROGRAM [ARG]...   a Windows program (path or builtin) in the prefix; waits for it and
#                      returns its exit status (scripts/wine/run.sh)
#   win_out PROGRAM [ARG]...   the same, its output without the CR of Windows line ends
#   win_env NAME       a Windows environment variable, e.g. LOCALAPPDATA
#   win_unix_path PATH         the Unix path of a Windows path
#   win_reg_value KEY NAME     the data of a registry value (fails when there is none)
#   win_desktop_up     the prefix's Wine on the current DISPLAY, for a window manager to place and
#                      focus its windows (Managed=Y); its wineserver started anew, so that it takes
#                      this display's size
#   win_down           ends the prefix's wineserver, with it every process in the prefix, and the
#                      private X server that run.sh started for it
WIN_ENV_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WIN_SCRIPTS=$(cd "$WIN_ENV_DIR/../../../scripts/wine" && pwd)
: "${WINEPREFIX:?set WINEPREFIX before sourcing wine-env.sh}"
export WINEPREFIX WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
WIN_WINESERVER=/usr/lib/wine/wineserver
WIN_WINE64=/usr/lib/wine/wine64

win_run() { sh "$WIN_SCRIPTS/run.sh" "$@"; }
win_out() { win_run "$@" | tr -d '\r'; }
win_prefix_up() { win_run cmd /c exit 0 </dev/null >/dev/null 2>&1; }
# Wine's own processes outlive the program that starts them: their stdio is closed, so that they
# hold no pipe of the test's.
win_desktop_up() {
  win_down
  [ -f "$WINEPREFIX/.quillrest-ready" ] || sh "$WIN_SCRIPTS/prefix.sh" </dev/null >/dev/null 2>&1 || return 1
  "$WIN_WINESERVER" -p </dev/null >/dev/null 2>&1
  "$WIN_WINE64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d Y /f </dev/null >/dev/null 2>&1 &&
    "$WIN_WINE64" wineboot </dev/null >/dev/null 2>&1
}
win_env() { win_out cmd /c echo "%$1%"; }
win_unix_path() { win_out winepath -u "$1"; }

win_reg_value() {  # win_reg_value KEY NAME
  win_out reg query "$1" /v "$2" 2>/dev/null |
    awk -v name="$2" 'BEGIN {p = "    " name "    "}
      index($0, p) == 1 {rest = substr($0, length(p) + 1); sub(/^REG_[A-Z_]+    /, "", rest); print rest; found = 1}
      END {exit !found}'
}

# Waits for the server to end: the next test of the prefix would otherwise meet it going down.
# The private X server that run.sh started for the prefix goes too.
win_down() {
  sh "$WIN_SCRIPTS/shutdown.sh" </dev/null >/dev/null 2>&1
  "$WIN_WINESERVER" -w </dev/null >/dev/null 2>&1
  return 0
}
