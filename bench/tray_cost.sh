#!/usr/bin/env bash
# tray_cost.sh [BIN_DIR] [SECONDS] - what the program costs while it waits in the tray.
#
# Starts a copy of BIN_DIR (default: build/default/bin) on a private headless desktop with the
# default 52-minute work period, measures the start-up time until its tray icon is embedded, lets it
# settle for 3 s, then measures over SECONDS (default 60): CPU time, resident (VmRSS) and
# proportional (Pss) memory, threads, and wake-ups (voluntary + involuntary context switches of all
# threads) per second. Prints a small table. Everything it starts is stopped again by PID.
set -Eeu
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin_dir=$(cd "${1:-$repo/build/default/bin}" && pwd)
seconds=${2:-60}
trap 'echo "tray_cost: failed at line $LINENO: $BASH_COMMAND" >&2' ERR

. "$repo/tests/e2e/lab-env.sh"
. "$repo/tests/e2e/program-probe.sh"

# CPU time of all threads in nanoseconds (schedstat: time on the CPU).
cpu_ns() { awk '{sum += $1} END {printf "%d\n", sum}' /proc/"$QR_PID"/task/*/schedstat; }
context_switches() {
  cat /proc/"$QR_PID"/task/*/status | awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ {sum += $2} END {print sum}'
}
status_kb() { awk -v key="$1:" '$1 == key {print $2}' /proc/"$QR_PID"/status; }
pss_kb() { awk '$1 == "Pss:" {print $2}' /proc/"$QR_PID"/smaps_rollup; }
now_ns() { date +%s%N; }

lab_up
program_prepare "$bin_dir" 3120 480
start=$(now_ns)
program_start
until icon_count_is 1; do
  lab_alive "$QR_PID" || { echo "tray_cost: the program ended: $(tail -5 "$LAB_DIR/quillrest.log")" >&2; exit 1; }
  [ $(($(now_ns) - start)) -lt 20000000000 ] || { echo "tray_cost: no tray icon after 20 s" >&2; exit 1; }
  sleep 0.01
done
startup_ms=$((($(now_ns) - start) / 1000000))

sleep 3
cpu0=$(cpu_ns)
cs0=$(context_switches)
t0=$(now_ns)
sleep "$seconds"
cpu1=$(cpu_ns)
cs1=$(context_switches)
t1=$(now_ns)
rss=$(status_kb VmRSS)
pss=$(pss_kb)
threads=$(status_kb Threads)
lab_down

elapsed_s=$(awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.2f", (b - a) / 1e9}')
printf '%-34s %s\n' "measure" "value"
printf '%-34s %d ms\n' "start-up until the icon is embedded" "$startup_ms"
printf '%-34s %.1f ms over %s s (%.3f %%)\n' "CPU time in the tray" "$(awk -v c=$((cpu1 - cpu0)) 'BEGIN {print c / 1e6}')" \
  "$elapsed_s" "$(awk -v c=$((cpu1 - cpu0)) -v t=$((t1 - t0)) 'BEGIN {print 100 * c / t}')"
printf '%-34s %.1f MB\n' "resident memory (VmRSS)" "$(awk -v k="$rss" 'BEGIN {print k / 1024}')"
printf '%-34s %.1f MB\n' "proportional memory (Pss)" "$(awk -v k="$pss" 'BEGIN {print k / 1024}')"
printf '%-34s %d\n' "threads" "$threads"
printf '%-34s %.2f per second\n' "wake-ups (context switches)" \
  "$(awk -v n=$((cs1 - cs0)) -v s="$elapsed_s" 'BEGIN {print n / s}')"
