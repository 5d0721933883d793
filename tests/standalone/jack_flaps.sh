#!/usr/bin/env bash
# The standalone program on a JACK server that flaps: ended and started again twelve times, up for
# 0.3 to 1 s and down for 1 s, while the program opens its output and input tap on each new server
# (and closes them as it goes). The program lives through every flap, and once the server stays
# up, its output and input are on it within 5 s. Exits 77 (skipped) only when jackd is not
# installed.
set -euo pipefail

command -v jackd > /dev/null || { echo "jackd is not installed: skipped"; exit 77; }

source "$(dirname "$0")/../own_display.sh"

program=$1
tool=$2
layout=$3
flaps=${4:-12}
source "$(dirname "$0")/standalone_session.sh"

start_jack
"$tool" write "$settings" inputDevice=system
write_layout_with_audio 'inputOn="1"'
start
await_within "the first start: on the server" 5 on_jack_server

# The times up, fixed, so that each run flaps alike.
ups=(0.3 0.7 1.0 0.4 0.8 0.5 0.3 0.9 0.6 1.0 0.4 0.7 0.5 0.8 0.3)
for flap in $(seq 1 "$flaps"); do
  end_jack
  sleep 1
  launch_jackd
  sleep "${ups[$(( (flap - 1) % ${#ups[@]} ))]}"
  kill -0 $pid 2>/dev/null || { wait $pid || true; pid=; fail "the program ended during flap $flap: $(tail -n 3 "$home/stdout.txt")"; }
done
end_jack
sleep 1
run_jackd
await_within "after $flaps flaps, the server up again: on it" 5 on_jack_server
kill -0 $pid 2>/dev/null || fail "the program ended after the flaps"

kill -INT $pid
wait_for_exit "SIGINT"
echo "ok: the program lived through $flaps flaps of its JACK server and was on the last one"
