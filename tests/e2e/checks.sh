# shellcheck shell=bash
# checks.sh - the counting of a test script's checks. Source it, then:
#   check NAME CMD...  runs CMD (a function or a program, never a string for sh -c), prints
#                      "ok   - NAME" or "FAIL - NAME" and returns CMD's status
#   fail_and_finish WHAT  a step that everything after it needs went wrong: counts it, then finish
#   finish             on failure the program's last output ($LAB_DIR/quillrest.log), then stops
#                      the headless desktop if one runs, prints "N passed, N failed" and exits 1
#                      on any failure
pass=0
fail=0

check() {
  local name=$1
  shift
  if "$@"; then
    echo "ok   - $name"
    pass=$((pass + 1))
    return 0
  fi
  echo "FAIL - $name"
  fail=$((fail + 1))
  return 1
}

finish() {
  if [ "$fail" -ne 0 ] && [ -f "${LAB_DIR:-}/quillrest.log" ]; then
    echo "--- program output ---"
    tail -20 "$LAB_DIR/quillrest.log"
  fi
  [ -n "${LAB_DIR:-}" ] && lab_down
  echo "$pass passed, $fail failed"
  [ "$fail" -eq 0 ]
  exit
}

fail_and_finish() {
  echo "FAIL - $1"
  fail=$((fail + 1))
  finish
}

# Ends the script as failed unless BIN_DIR holds the program.
need_program_in() {  # need_program_in BIN_DIR
  if [ -z "$1" ] || [ ! -x "$1/quillrest" ]; then
    fail_and_finish "the program: no executable quillrest in '${1:-<no BIN_DIR given>}'"
  fi
}
