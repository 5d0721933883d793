#!/usr/bin/env bash
# Quits the standalone program with SIGINT, SIGTERM and SIGHUP and checks that each quit kept
# the processor state in the settings file and tore down in order with exit status 0; that a
# second signal during the quit ends the program at once; and that a signal the program was
# started with ignored (SIGHUP, SIGINT) stays ignored.
set -euo pipefail

source "$(dirname "$0")/../own_display.sh"

program=$1
tool=$2
source "$(dirname "$0")/standalone_session.sh"

for signal in INT TERM HUP; do
  rm -f "$settings"
  "$tool" write "$settings"
  start
  kill -$signal $pid
  wait_for_exit SIG$signal
  check_log SIG$signal "shutdown: quit requested by SIG$signal"
  "$tool" check "$settings" || { echo "after SIG$signal: the settings file lacks the state"; exit 1; }
done

# The test hook holds the teardown after the first SIGINT; the second one ends the program.
start SONOLUME_TEST_HOLD_QUIT_MS=60000
kill -INT $pid
wait_for_log_line "shutdown: quit requested by SIGINT"
kill -INT $pid
wait_for_exit "a second SIGINT" 130
if grep -q -F "shutdown: editor teardown begin" "$log"; then
  echo "the teardown ran before the second SIGINT ended the program"; cat "$log"; exit 1
fi

# As under nohup (SIGHUP) or as a script's background job (SIGINT): a signal the program started
# with ignored stays ignored, JUCE's own SIGINT handler included, and SIGTERM still quits with the
# state kept.
for signal in HUP INT; do
  rm -f "$settings"
  "$tool" write "$settings"
  start --ignore-signal=$signal
  kill -$signal $pid
  sleep 1
  kill -0 $pid 2>/dev/null || fail "SIG$signal ended the program although it started with it ignored"
  kill -TERM $pid
  wait_for_exit "SIG$signal ignored, then SIGTERM"
  check_log "SIG$signal ignored, then SIGTERM" "shutdown: quit requested by SIGTERM"
  if grep -q -F "shutdown: quit requested by SIG$signal" "$log"; then
    fail "SIG$signal was caught although the program started with it ignored"
  fi
  "$tool" check "$settings" || fail "after SIG$signal ignored, then SIGTERM: the settings file lacks the state"
done

echo "ok: SIGINT, SIGTERM and SIGHUP keep the state; a second SIGINT ends at once; an ignored SIGHUP or SIGINT stays ignored"
