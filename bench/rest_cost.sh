#!/usr/bin/env bash
# rest_cost.sh [BIN_DIR] [SECONDS] [home|company] - what the program costs while a rest is on screen.
#
#   LAB_SCREEN=3840x2160x24 bench/rest_cost.sh build/default/bin 30 home
#
# Starts a copy of BIN_DIR (default: build/default/bin) on a private headless desktop (with a private
# PulseAudio server, so that home mode's rest music really plays) with a 16-second work period, waits
# for the lock screen, lets it settle 8 s (past the display's switch-off on the sixth second), then
# measures over SECONDS (default 30): CPU time, wake-ups (voluntary + involuntary context switches)
# of all threads and of each thread, resident (VmRSS) and proportional (Pss) memory. The screen size
# comes from LAB_SCREEN (default 1280x800x24). Prints a small table; stops everything by PID.
set -Eeu
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin_dir=$(cd "${1:-$repo/build/default/bin}" && pwd)
seconds=${2:-30}
mode=${3:-home}
trap 'echo "rest_cost: failed at line $LINENO: $BASH_COMMAND" >&2' ERR

. "$repo/tests/e2e/lab-env.sh"
. "$repo/tests/e2e/program-probe.sh"
. "$repo/tests/e2e/rest-probe.sh"

cpu_ns() { awk '{sum += $1} END {printf "%d\n", sum}' /proc/"$QR_PID"/task/*/schedstat; }
context_switches() {
  cat /proc/"$QR_PID"/task/*/status | awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ {sum += $2} END {print sum}'
}
# "TID NAME SWITCHES CPU_NS" for each thread
per_thread() {
  local task
  for task in /proc/"$QR_PID"/task/*; do
    printf '%s %s %s %s\n' "${task##*/}" "$(tr ' ' _ <"$task/comm")" \
      "$(awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ {s += $2} END {print s}' "$task/status")" \
      "$(awk '{print $1}' "$task/schedstat")"
  done
}
status_kb() { awk -v key="$1:" '$1 == key {print $2}' /proc/"$QR_PID"/status; }
pss_kb() { awk '$1 == "Pss:" {print $2}' /proc/"$QR_PID"/smaps_rollup; }

LAB_PULSE=1 lab_up
program_prepare "$bin_dir" 16 $((seconds + 40)) "$mode"
program_start
lab_wait 10 icon_count_is 1 || { echo "rest_cost: no tray icon" >&2; exit 1; }
sleep 1
rss_tray=$(status_kb VmRSS)
lab_wait 25 lock_shown || { echo "rest_cost: no lock screen: $(tail -5 "$LAB_DIR/quillrest.log")" >&2; exit 1; }
sleep 8
cpu0=$(cpu_ns)
cs0=$(context_switches)
threads0=$(per_thread)
t0=$(now_ns)
sleep "$seconds"
cpu1=$(cpu_ns)
cs1=$(context_switches)
threads1=$(per_thread)
t1=$(now_ns)
lock_shown || { echo "rest_cost: the rest ended during the measurement" >&2; exit 1; }
rss=$(status_kb VmRSS)
hwm=$(status_kb VmHWM)
pss=$(pss_kb)
threads=$(status_kb Threads)
screen=$(desktop_rect | awk '{print $3 "x" $4}')
lab_down

elapsed_s=$(awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.2f", (b - a) / 1e9}')
printf '%-38s %s\n' "measure ($mode mode, $screen)" "value"
printf '%-38s %.2f ms per second (%.1f ms over %s s)\n' "CPU time during the rest" \
  "$(awk -v c=$((cpu1 - cpu0)) -v s="$elapsed_s" 'BEGIN {print c / 1e6 / s}')" \
  "$(awk -v c=$((cpu1 - cpu0)) 'BEGIN {print c / 1e6}')" "$elapsed_s"
printf '%-38s %.2f per second\n' "wake-ups (context switches)" \
  "$(awk -v n=$((cs1 - cs0)) -v s="$elapsed_s" 'BEGIN {print n / s}')"
awk -v s="$elapsed_s" 'NR == FNR {cs[$1] = $3; cpu[$1] = $4; next}
  {printf "  %-36s %.2f per second, %.2f ms CPU per second\n", "thread " $2, ($3 - cs[$1]) / s, ($4 - cpu[$1]) / 1e6 / s}' \
  <(echo "$threads0") <(echo "$threads1")
printf '%-38s %.1f MB (%.1f MB in the tray before the rest; peak %.1f MB)\n' "resident memory (VmRSS)" \
  "$(awk -v k="$rss" 'BEGIN {print k / 1024}')" "$(awk -v k="$rss_tray" 'BEGIN {print k / 1024}')" \
  "$(awk -v k="$hwm" 'BEGIN {print k / 1024}')"
printf '%-38s %.1f MB\n' "proportional memory (Pss)" "$(awk -v k="$pss" 'BEGIN {print k / 1024}')"
printf '%-38s %d\n' "threads" "$threads"
