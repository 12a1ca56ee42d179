# shellcheck shell=bash
# command-probe.sh - the program's command line run as a script runs it. Source it after
# defining qr_run ARGUMENT... (runs the program, Linux or Windows, with those arguments). Then:
#   qr ARGUMENT...          its output in $LAB_DIR/out (without CRs), errors in $LAB_DIR/err,
#                           the exit code in $rc
#   exits_with CODE ARG...  it ends with CODE; otherwise says what it did instead
#   status_line_is REGEX    --status answers with one line that matches REGEX

qr() {
  qr_run "$@" >"$LAB_DIR/out.raw" 2>"$LAB_DIR/err"
  rc=$?
  tr -d '\r' <"$LAB_DIR/out.raw" >"$LAB_DIR/out"
}
exits_with() {  # exits_with CODE ARGUMENT...
  local want=$1
  shift
  qr "$@"
  [ "$rc" -eq "$want" ] ||
    echo "  quillrest $*: exit code $rc, output '$(cat "$LAB_DIR/out")', errors '$(cat "$LAB_DIR/err")'" >&2
  [ "$rc" -eq "$want" ]
}
status_line_is() {  # status_line_is REGEX
  qr --status
  [ "$rc" -eq 0 ] && grep -Eqx "$1" "$LAB_DIR/out"
}
