#!/usr/bin/env bash
# A quit whose teardown is held back (through the test hooks) past the quit's 30 s bound: asked
# for by SIGINT, with the message thread also held for 10 s before the teardown, and by the
# window's close button. The watchdog ends the program with status 1 30 s after the quit was
# asked for, not 30 s after its teardown began, the log says what the teardown still waited for,
# and the settings file keeps the state the quit saved.
set -euo pipefail

source "$(dirname "$0")/../own_display.sh"

program=$1
tool=$2
source "$(dirname "$0")/standalone_session.sh"

ended="shutdown: the quit did not end within 30 s, still waiting for the teardown: the editor -- ending the process"

# check_bound WHAT REQUEST: the watchdog ended the held teardown 30 s after the REQUEST line, and
# the state is kept.
check_bound() {
  grep -q -F "$ended" "$log" || fail "after $1: the log lacks: $ended"
  grep -q -F "shutdown: editor teardown done" "$log" && fail "after $1: the held teardown went on"
  local waited
  waited=$(log_seconds "$2" "$ended")
  awk -v waited="$waited" 'BEGIN { exit !(waited >= 30) }' || fail "after $1: the watchdog ended the quit $waited s after it was asked for"
  "$tool" check "$settings" || fail "after $1: the settings file lacks the state"
  echo "$1: ended $waited s after the quit was asked for"
}

# SIGINT: the teardown begins 10 s late, so a bound counted from it would end the quit 40 s after
# the signal.
"$tool" write "$settings"
start SONOLUME_TEST_HOLD_QUIT_MS=10000 SONOLUME_TEST_HOLD_TEARDOWN_MS=600000
signalled=$(date +%s.%N)
kill -INT $pid
wait_for_exit "a teardown held for ten minutes after SIGINT" 1 90
echo "SIGINT to the end of the process: $(awk -v end="$(date +%s.%N)" -v begin="$signalled" 'BEGIN { printf "%.1f", end - begin }') s"
check_bound SIGINT "shutdown: quit requested by SIGINT"
late=$(log_seconds "shutdown: editor teardown begin" "$ended")
awk -v late="$late" 'BEGIN { exit !(late < 30) }' || fail "the bound was counted from the teardown's start ($late s before the end)"

# The window's close button.
rm -f "$settings"
"$tool" write "$settings"
start SONOLUME_TEST_HOLD_TEARDOWN_MS=600000
close_window
wait_for_exit "a teardown held for ten minutes after the window's close" 1 90
check_bound "the window's close" "shutdown: quit requested by the window's close"

echo "ok: quits held past 30 s ended 30 s after SIGINT and after the window's close, with the state kept"
