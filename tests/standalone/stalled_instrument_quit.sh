#!/usr/bin/env bash
# Starts the standalone program with two sampled instruments: CP80, whose sample lies beside its
# SFZ file, and Wurlitzer, whose sample lies on a mount whose reads never answer (the helper given).
# Wurlitzer and CP80 are chosen from the instrument menu in turn, ten times each. Each CP80 loads;
# each Wurlitzer after the first takes up the load still waiting on its sample instead of reading
# it again, so one thread waits on the sample however often it is chosen. SIGINT then ends the
# program within its bound with status 0; the log says in words which load was left waiting, and
# holds no assertion: nothing the waiting load holds is reported as a leak.
set -euo pipefail

source "$(dirname "$0")/../own_display.sh"

program=$1
helper=$2
source "$(dirname "$0")/standalone_session.sh"

mount_point=$home/stalled
stalled=
# The helper's end ends every read still waiting on the mount, which then goes.
end_stalled_mount() {
  [ -n "$stalled" ] && kill -9 $stalled 2>/dev/null && { wait $stalled 2>/dev/null || true; }
  umount -l "$mount_point" 2>/dev/null || true
}
trap 'end_stalled_mount; end_session || true' EXIT

instruments=$home/.config/Sonolume/Instruments/E-Pianos
mkdir -p "$instruments/CP80" "$instruments/Wurlitzer EP200" "$mount_point"
sox -n -r 48000 -c 2 "$instruments/CP80/cp80.wav" synth 1 sine 300
sox -n -r 48000 -c 2 "$home/wurlitzer.wav" synth 1 sine 300
echo "<region> sample=cp80.wav pitch_keycenter=60" > "$instruments/CP80/CP80.sfz"
echo "<region> sample=$mount_point/wurlitzer.wav pitch_keycenter=60" > "$instruments/Wurlitzer EP200/Wurlitzer EP200.sfz"

setpriv --pdeathsig KILL "$helper" "$mount_point" "$home/wurlitzer.wav" > "$home/stalled.txt" 2>&1 &
stalled=$!
for _ in $(seq 1 50); do
  grep -q -x mounted "$home/stalled.txt" && break
  kill -0 $stalled 2>/dev/null || break
  sleep 0.1
done
grep -q -x mounted "$home/stalled.txt" || { cat "$home/stalled.txt"; fail "the stalled mount did not mount"; }

# A thread that ends between the listing and its read is no error: grep's would end the script.
load_threads() { { cat /proc/$pid/task/*/comm 2>/dev/null || true; } | grep -c -x "SFZ Load" || true; }
count_lines() { grep -c -F -- "$1" "$log" 2>/dev/null || true; }

# choose ITEM: the menu's item (1 Synth, 2 CP80, 3 Wurlitzer), chosen by its keys where a click
# on the instrument button, left in the top bar, opened the menu.
choose() {
  open_menu "$window" 380 53 "the instrument button opened no menu"
  for _ in $(seq 1 "$1"); do xdotool key Down; done
  xdotool key Return
}

# choose_cp80: chooses CP80, which loads: the choice before it (Wurlitzer) took too.
choose_cp80() {
  local before
  before=$(count_lines "SFZ: loaded CP80.sfz")
  choose 2
  for _ in $(seq 1 50); do
    [ "$(count_lines "SFZ: loaded CP80.sfz")" -gt "$before" ] && return 0
    sleep 0.1
  done
  fail "CP80 chosen after Wurlitzer did not load"
}

start
# The saved choice, the first listed, loads as the program starts.
wait_for_log_line "SFZ: loaded CP80.sfz"
for _ in $(seq 1 10); do
  choose 3
  sleep 0.5
  choose_cp80
done
threads=$(load_threads)
echo "after twenty choices: $(ls /proc/$pid/task | wc -l) threads, $threads of them reading instruments, $(ps -o rss= -p $pid) kB"
[ "$threads" -le 2 ] || fail "$threads threads read instruments after twenty choices"
taken_up=$(count_lines "SFZ: the earlier load of Wurlitzer EP200.sfz still reads its files: taken up instead of reading them again")
[ "$taken_up" -eq 9 ] || fail "Wurlitzer chosen again took up its waiting load $taken_up times, not 9"

began=${EPOCHREALTIME//[!0-9]/}
kill -INT $pid
wait_for_exit SIGINT 0 30
echo "SIGINT ended the program with status 0 after $(( (${EPOCHREALTIME//[!0-9]/} - began) / 1000 )) ms"
check_log SIGINT
wait_for_log_line "SFZ: left to its thread: the load of Wurlitzer EP200.sfz, its files silent for"
wait_for_log_line "shutdown: ending with work left to its threads: the load of Wurlitzer EP200.sfz, its files silent for"
assertions=$(count_lines "JUCE Assertion failure")
[ "$assertions" -eq 0 ] || fail "the quit asserted $assertions times"
echo "ok: Wurlitzer chosen ten times was read by one load, and the quit left it waiting, said so and ended"
