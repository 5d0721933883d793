#!/usr/bin/env bash
# The standalone program on JACK's dummy back end while the server is stopped (SIGSTOP): the audio
# watchdog and the Options window's device scan skip what would wait on the server, and say so;
# after SIGCONT the device runs on by itself. Stopped again, the server holds up nothing of the
# quit: the device's close waits on no server, and the program ends at once, the state kept.
# Exits 77 (skipped) only when jackd is not installed.
set -euo pipefail

command -v jackd > /dev/null || { echo "jackd is not installed: skipped"; exit 77; }

source "$(dirname "$0")/../own_display.sh"

program=$1
tool=$2
source "$(dirname "$0")/standalone_session.sh"

start_jack
"$tool" write "$settings"
start
wait_for_log_line "Audio output: system @ 48000 Hz, 512 samples"
sleep 3 # the first paint

no_forced_restart "the watchdog restarted the device as it started"
stall_server_mid_play "the JACK server" $jack
on_jack_server output || fail "the output is not connected: $(jack_lsp -c)"

kill -STOP $jack
kill -INT $pid
wait_for_exit "SIGINT with the server stopped" 0 10
"$tool" check "$settings" || fail "the settings file lacks the state"

echo "ok: nothing waited on the stopped server, the device ran on after it, and the quit ended at once"
