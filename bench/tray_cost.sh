#!/usr/bin/env bash
# tray_cost.sh [BIN_DIR] [SECONDS] [idle|after-sounds|natural-breaks|away] - what the program costs while it waits in the tray.
#
# Starts a copy of BIN_DIR (default: build/default/bin) on a private headless desktop, measures the
# start-up time until its tray icon is embedded, then measures over SECONDS (default 60): CPU
# time, resident (VmRSS) and proportional (Pss) memory, threads, and wake-ups (voluntary +
# involuntary context switches of all threads) per second. Prints a small table. Everything it
# starts is stopped again by PID.
#   idle          (default) the default 52-minute work period; measured after 3 s of settling
#   after-sounds  first what a session has done by the afternoon: with a private sound server, a
#                 short home-mode work period and a 6 s rest (the rest music, then the end sound),
#                 the status window shown and hidden again; measured back in the tray once the
#                 sound thread has had its idle seconds, before the next reminder
#   natural-breaks  as idle, with natural breaks on: the idle watch armed at the 8-minute rest time
#   away          natural breaks on with a 5 s rest time: measured while the user stays away (no
#                 input on the private desktop), after the break has begun
set -Eeu
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin_dir=$(cd "${1:-$repo/build/default/bin}" && pwd)
seconds=${2:-60}
kind=${3:-idle}
case $kind in
  idle | after-sounds | natural-breaks | away) ;;
  *) echo "tray_cost: '$kind' is none of idle, after-sounds, natural-breaks, away" >&2; exit 2 ;;
esac
trap 'echo "tray_cost: failed at line $LINENO: $BASH_COMMAND" >&2' ERR

. "$repo/tests/e2e/lab-env.sh"
. "$repo/tests/e2e/program-probe.sh"
. "$repo/tests/e2e/rest-probe.sh"

# CPU time of all threads in nanoseconds (schedstat: time on the CPU).
cpu_ns() { awk '{sum += $1} END {printf "%d\n", sum}' /proc/"$QR_PID"/task/*/schedstat; }
context_switches() {
  cat /proc/"$QR_PID"/task/*/status | awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ {sum += $2} END {print sum}'
}
status_kb() { awk -v key="$1:" '$1 == key {print $2}' /proc/"$QR_PID"/status; }
pss_kb() { awk '$1 == "Pss:" {print $2}' /proc/"$QR_PID"/smaps_rollup; }

rest=6
# The next reminder comes 15 s before the end of the next work period: the settling and the
# measurement fit in before it.
after_sounds_work=$((seconds + 30))
if [ "$kind" = after-sounds ]; then
  LAB_PULSE=1 lab_up
  program_prepare "$bin_dir" "$after_sounds_work" "$rest" home
else
  lab_up
  program_prepare "$bin_dir" 3120 "$([ "$kind" = away ] && echo 5 || echo 480)"
fi
if [ "$kind" = natural-breaks ] || [ "$kind" = away ]; then
  sed -i 's|^</profile>\r$| <naturalBreaks>1</naturalBreaks>\r\n</profile>\r|' "$QR_APP/profile/Quillrest.xml"
fi
start=$(now_ns)
program_start
until icon_count_is 1; do
  lab_alive "$QR_PID" || { echo "tray_cost: the program ended: $(tail -5 "$LAB_DIR/quillrest.log")" >&2; exit 1; }
  [ $(($(now_ns) - start)) -lt 20000000000 ] || { echo "tray_cost: no tray icon after 20 s" >&2; exit 1; }
  sleep 0.01
done
startup_ms=$((($(now_ns) - start) / 1000000))

if [ "$kind" = after-sounds ]; then
  lab_wait $((after_sounds_work + 10)) lock_shown || { echo "tray_cost: no rest came" >&2; exit 1; }
  lab_wait $((rest + 10)) lock_gone || { echo "tray_cost: the rest did not end" >&2; exit 1; }
  # The end sound plays; then the status window, shown and hidden from the icon.
  sleep 2
  click_icon 1
  lab_wait 5 status_shown || { echo "tray_cost: the status window did not show" >&2; exit 1; }
  sleep 1
  click_icon 1
  lab_wait 5 status_hidden || { echo "tray_cost: the status window did not hide" >&2; exit 1; }
  # The sound thread's idle linger (3 s) and a little more.
  sleep 5
elif [ "$kind" = away ]; then
  # Past the rest time without input: away.
  sleep 8
else
  sleep 3
fi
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
printf '%-34s %s\n' "measure ($kind)" "value"
printf '%-34s %d ms\n' "start-up until the icon is embedded" "$startup_ms"
printf '%-34s %.1f ms over %s s (%.3f %%)\n' "CPU time in the tray" "$(awk -v c=$((cpu1 - cpu0)) 'BEGIN {print c / 1e6}')" \
  "$elapsed_s" "$(awk -v c=$((cpu1 - cpu0)) -v t=$((t1 - t0)) 'BEGIN {print 100 * c / t}')"
printf '%-34s %.1f MB\n' "resident memory (VmRSS)" "$(awk -v k="$rss" 'BEGIN {print k / 1024}')"
printf '%-34s %.1f MB\n' "proportional memory (Pss)" "$(awk -v k="$pss" 'BEGIN {print k / 1024}')"
printf '%-34s %d\n' "threads" "$threads"
printf '%-34s %.2f per second\n' "wake-ups (context switches)" \
  "$(awk -v n=$((cs1 - cs0)) -v s="$elapsed_s" 'BEGIN {print n / s}')"
