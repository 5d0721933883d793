#!/usr/bin/env bash
# A quit whose teardown is held back (through the test hook) past its 30 s limit: the watchdog
# says so in the log and ends the program with status 1, not before the limit, and the settings
# file keeps the state the quit saved.
set -euo pipefail

source "$(dirname "$0")/../own_display.sh"

program=$1
tool=$2
source "$(dirname "$0")/standalone_session.sh"

"$tool" write "$settings"
start SONOLUME_TEST_HOLD_TEARDOWN_MS=600000
kill -INT $pid
wait_for_exit "a teardown held for ten minutes" 1 90

line="shutdown: the teardown did not end within 30 s -- ending the process"
grep -q -F "$line" "$log" || fail "the log lacks: $line"
grep -q -F "shutdown: editor teardown done" "$log" && fail "the held teardown went on"
waited=$(awk -v end="$(log_time "$line")" -v begin="$(log_time "shutdown: editor teardown begin")" 'BEGIN { printf "%.1f", end - begin }')
awk -v waited="$waited" 'BEGIN { exit !(waited >= 30) }' || fail "the watchdog ended the teardown after $waited s"
"$tool" check "$settings" || fail "the settings file lacks the state"

echo "ok: a teardown held past 30 s ended after $waited s with the state kept"
