#!/usr/bin/env bash
# The standalone program as a JACK user starts it: before the JACK server, with the wrapper's
# settings naming the JACK device ("system") that every run on JACK leaves, and the server started
# 4 s later. First the output alone, then with the audio input source on the "system" input: the
# program waits for the server and is on it within 5 s of its start, puts up no notice, and keeps
# the JACK device in its settings, also when it quits before the server started. Exits 77 (skipped)
# only when jackd is not installed.
set -euo pipefail

command -v jackd > /dev/null || { echo "jackd is not installed: skipped"; exit 77; }

source "$(dirname "$0")/../own_display.sh"

program=$1
tool=$2
layout=$3
source "$(dirname "$0")/standalone_session.sh"

# saved_device: the JACK device that the wrapper's settings name.
saved_device() {
  xmllint --xpath "concat(//VALUE[@name='audioSetup']/DEVICESETUP/@deviceType, ':', //VALUE[@name='audioSetup']/DEVICESETUP/@audioOutputDeviceName)" "$settings"
}

claim_jack

# Quit before the server started: what the program did meanwhile leaves the JACK device saved.
choose_jack system
start
sleep 3
kill -INT $pid
wait_for_exit "SIGINT before the server started"
[ "$(saved_device)" = JACK:system ] || fail "the settings lost the JACK device: $(saved_device)"

for what in output both; do
  choose_jack system
  if [ "$what" = both ]; then
    "$tool" write "$settings" inputDevice=system
    write_layout_with_audio 'inputOn="1"'
  fi
  start
  sleep 4
  run_jackd
  await_within "$what, started 4 s before the server: on it" 5 on_jack_server $what
  wait_for_log_line "Audio: the setup chooses JACK"
  # a notice that an open failed comes within a check or two
  sleep 2
  no_permission_notice "$what: a permission notice for an input whose server was not there yet"
  kill -INT $pid
  wait_for_exit "SIGINT"
  [ "$(saved_device)" = JACK:system ] || fail "the settings lost the JACK device: $(saved_device)"
  end_jack
done

echo "ok: started before its JACK server, the program was on it within 5 s, output alone and with the input"
