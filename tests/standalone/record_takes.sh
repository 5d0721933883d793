#!/usr/bin/env bash
# Starts the standalone program on JACK's dummy back end, on a virtual X display of its own with a
# temporary home, and records with Ctrl+R: a WAV take of two seconds, which sox reads back and
# which lands on the clipboard as its file URI, and a clip from the bar's Grab; then, with MIDI
# chosen and a chord file in the program's player whose notes go into MIDI takes, Ctrl+R, Space,
# Ctrl+R: mido reads the notes.
# Exits 77 (skipped) without jackd, xclip or mido.
set -euo pipefail

command -v jackd > /dev/null || { echo "jackd is not installed: skipped"; exit 77; }
command -v xclip > /dev/null || { echo "xclip is not installed: skipped"; exit 77; }
/usr/bin/python3 -c "import mido" 2> /dev/null || { echo "mido is not installed: skipped"; exit 77; }

source "$(dirname "$0")/../own_display.sh"

program=$1
tool=$2
output=$3
source "$(dirname "$0")/standalone_session.sh"
start_jack

# newest_file PATTERN: the newest file under the home whose name matches.
newest_file() { find "$home" -name "$1" -type f -printf '%T@ %p\n' | sort -n | tail -n 1 | cut -d' ' -f2-; }
# copied NAME: the clipboard's file URIs, once one names a file starting with NAME (spaces as %20).
copied() { xclip -o -selection clipboard -t text/uri-list 2> /dev/null | tr -d '\r' | grep "/$1"; }

start
wait_for_log_line "Audio output: system @ 48000 Hz, 512 samples"
sleep 1

# A WAV take: Ctrl+R, two seconds, Ctrl+R.
press ctrl+r
wait_for_log_line "key: Ctrl/Cmd-R -> toggleRecording"
sleep 2
press ctrl+r
# announced, and copied, once its stems are closed and synced
await_output copied "Sonolume%20Recording" > /dev/null || fail "the WAV take was not copied"
take=$(newest_file "*.wav")
sleep 0.3
import -window root "$output/standalone-wav-take-saved.png"
channels=$(soxi -c "$take")
seconds=$(soxi -D "$take")
[ "$channels" = 2 ] || fail "the take has $channels channels"
[ "$(soxi -r "$take")" = 48000 ] || fail "the take is at $(soxi -r "$take") Hz"
# A client that a loaded machine starves misses JACK's cycles: the take then holds what played,
# and says how much that is.
held=$( { grep -o "WAV take: holds [0-9.]* s of" "$log" || true; } | tail -n 1 | awk '{ print $4 }')
if [ -n "$held" ]; then
  echo "the program says the take holds $held s of what it ran"
  awk -v s="$seconds" -v h="$held" 'BEGIN { exit !(s > 0 && s - h < 0.06 && h - s < 0.06) }' \
    || fail "the take lasts $seconds s, where the program says it holds $held s"
else
  awk -v s="$seconds" 'BEGIN { exit !(s > 1.5 && s < 4.0) }' || fail "the take lasts $seconds s"
fi
sox "$take" -n stats > /dev/null 2>&1 || fail "sox cannot read the take"

uris=$(xclip -o -selection clipboard -t text/uri-list | tr -d '\r')
expected=$(/usr/bin/python3 -c 'import sys, urllib.parse; print("file://" + urllib.parse.quote(sys.argv[1]))' "$take")
echo "$uris" | grep -qxF "$expected" || fail "the clipboard holds \"$uris\", not $expected"

# The bar's Grab, bottom left of the window: a clip of the routed tracks' newest seconds.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" 210 $((HEIGHT - 26)) click 1
await_output copied "Sonolume%20Clip" > /dev/null || fail "the clip is not on the clipboard"
clip=$(newest_file "Sonolume Clip*.wav")
sleep 0.5
[ "$(soxi -c "$clip")" = 2 ] || fail "the clip has $(soxi -c "$clip") channels"
[ "$(soxi -s "$clip")" -gt 0 ] || fail "the clip holds no audio"
import -window root "$output/standalone-grab-saved.png"

kill -INT "$pid"
wait_for_exit SIGINT

# A MIDI take of the player's notes, MIDI chosen in the bar's record-format menu. One track at
# 480 ticks a quarter: C4, E4 and G4 one after the other.
chord="$home/notes.mid"
printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0' > "$chord"
printf 'MTrk\x00\x00\x00\x1f' >> "$chord"
printf '\x00\x90\x3c\x64\x83\x60\x80\x3c\x00\x00\x90\x40\x64\x83\x60\x80\x40\x00' >> "$chord"
printf '\x00\x90\x43\x64\x83\x60\x80\x43\x00\x00\xff\x2f\x00' >> "$chord"
"$tool" write "$settings" "playerFile=$chord" playerInMidiTakes=1 || fail "the state was not written"
window_title='Sonolume.*notes\.mid' start
wait_for_log_line "Audio output: system @ 48000 Hz, 512 samples"
sleep 1
# MIDI from the record-format menu, the arrow beside Record: its third item.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" 145 $((HEIGHT - 26)) click 1
sleep 0.5
xdotool key Down Down Down Return
sleep 0.3
[ "$(xmllint --xpath 'string(/SonolumePrefs/@recordFormat)' "$(dirname "$log")/prefs.xml")" = 2 ] \
  || fail "the record-format menu did not choose MIDI"
press ctrl+r
sleep 0.3
press space
sleep 2.5
press ctrl+r
midi=$(await_output newest_file "Sonolume Performance*.mid") || fail "the MIDI take left no file"
notes=$(/usr/bin/python3 - "$midi" << 'PY'
import sys, mido
song = mido.MidiFile(sys.argv[1])
assert song.ticks_per_beat == 480, song.ticks_per_beat
print(" ".join(str(m.note) for t in song.tracks for m in t if m.type == "note_on" and m.velocity > 0))
PY
) || fail "mido cannot read the MIDI take"
[ "$notes" = "60 64 67" ] || fail "the MIDI take holds the notes \"$notes\""
xclip -o -selection clipboard -t text/uri-list | grep -q '\.mid' || fail "the MIDI take is not on the clipboard"

kill -INT "$pid"
wait_for_exit SIGINT

echo "ok: Ctrl+R twice recorded a WAV take that sox reads and the clipboard lists, Grab a clip, and a MIDI take of the player's notes"
