#!/usr/bin/env bash
# Starts the standalone program on JACK's dummy back end, on a virtual X display of its own with a
# temporary home, and records with Ctrl+R: a WAV take of two seconds, which sox reads back and
# which lands on the clipboard as its file URI. Exits 77 (skipped) without jackd or xclip.
set -euo pipefail

command -v jackd > /dev/null || { echo "jackd is not installed: skipped"; exit 77; }
command -v xclip > /dev/null || { echo "xclip is not installed: skipped"; exit 77; }

if [ -z "${SONOLUME_OWN_DISPLAY:-}" ]; then
  exec env SONOLUME_OWN_DISPLAY=1 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi

program=$1
output=$2
source "$(dirname "$0")/standalone_session.sh"
start_jack

# press KEYS: the editor gets the keyboard through a click on the canvas, then the keys.
press() {
  xdotool windowfocus --sync "$window"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove --window "$window" $((WIDTH / 2)) $((HEIGHT / 2)) click 1
  sleep 0.3
  xdotool key --clearmodifiers "$@"
}

# await_file PATTERN: the newest file under the home whose name matches, within ten seconds.
await_file() {
  local found=
  for _ in $(seq 1 100); do
    found=$(find "$home" -name "$1" -type f -printf '%T@ %p\n' 2>/dev/null | sort -n | tail -n 1 | cut -d' ' -f2- || true)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}

start
wait_for_log_line "Audio output: system @ 48000 Hz, 512 samples"
sleep 1

# A WAV take: Ctrl+R, two seconds, Ctrl+R.
press ctrl+r
wait_for_log_line "key: Ctrl/Cmd-R -> toggleRecording"
sleep 2
press ctrl+r
take=$(await_file "*.wav") || fail "the WAV take left no file"
sleep 0.3
import -window root "$output/standalone-wav-take-saved.png"
channels=$(soxi -c "$take")
seconds=$(soxi -D "$take")
[ "$channels" = 2 ] || fail "the take has $channels channels"
[ "$(soxi -r "$take")" = 48000 ] || fail "the take is at $(soxi -r "$take") Hz"
awk -v s="$seconds" 'BEGIN { exit !(s > 1.5 && s < 4.0) }' || fail "the take lasts $seconds s"
sox "$take" -n stats > /dev/null 2>&1 || fail "sox cannot read the take"

uris=$(xclip -o -selection clipboard -t text/uri-list | tr -d '\r')
expected=$(/usr/bin/python3 -c 'import sys, urllib.parse; print("file://" + urllib.parse.quote(sys.argv[1]))' "$take")
echo "$uris" | grep -qxF "$expected" || fail "the clipboard holds \"$uris\", not $expected"

kill -INT "$pid"
wait_for_exit SIGINT

echo "ok: Ctrl+R twice recorded a WAV take that sox reads and the clipboard lists"
