#!/usr/bin/env bash
# Starts the standalone program on JACK's dummy back end, on a virtual X display of its own with a
# temporary home, and opens a C-E-G chord file the script writes: Ctrl+O brings JUCE's own
# chooser, whose name box takes the typed path on the first Return and opens it on the second.
# The program names the file in a toast, its title and its log; Space then plays it, and the
# keyboard, staff, circle and chord widgets light up. Screenshots go to the output folder.
# Exits 77 (skipped) without jackd, or where zenity or kdialog would show their chooser instead.
set -euo pipefail

command -v jackd > /dev/null || { echo "jackd is not installed: skipped"; exit 77; }

source "$(dirname "$0")/../own_display.sh"

program=$1
output=$2
source "$(dirname "$0")/standalone_session.sh"
needs_juces_chooser

# One track at 480 ticks a quarter: C4, E4 and G4 together for 9600 ticks (10 s at 120 BPM).
chord="$home/chord.mid"
printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xe0' > "$chord"
printf 'MTrk\x00\x00\x00\x1d' >> "$chord"
printf '\x00\x90\x3c\x64\x00\x90\x40\x64\x00\x90\x43\x64' >> "$chord"
printf '\xcb\x00\x80\x3c\x00\x00\x80\x40\x00\x00\x80\x43\x00\x00\xff\x2f\x00' >> "$chord"

start_jack

start
wait_for_log_line "Audio output: system @ 48000 Hz, 512 samples"
sleep 1

open_with_chooser "$chord" "$output/standalone-import-chooser.png"
sleep 0.5
import -window root "$output/standalone-loaded-chord.png"
# The program sets no locale for X, which then keeps only the title's ASCII: the dash is lost.
title=$(xdotool getwindowname "$window")
[ "$title" = "Sonolume  chord.mid" ] || fail "the window is called \"$title\""

# Space plays the loaded file. The chooser has just taken the keyboard away: a click on the canvas
# gives it back to the editor before the key. The picture before is taken once the toast has gone,
# and the lit one is awaited for up to ten seconds.
sleep 3.5
click_canvas
sleep 0.5
import -window root "$home/before-play.png"
xdotool key space
changed=0
for _ in $(seq 1 20); do
  sleep 0.5
  import -window root "$output/standalone-playing-chord.png"
  changed=$(compare -metric AE "$home/before-play.png" "$output/standalone-playing-chord.png" null: 2>&1 || true)
  [ "${changed%%.*}" -gt 2000 ] 2>/dev/null && break
done
echo "pixels changed by playing: $changed"
[ "${changed%%.*}" -gt 2000 ] 2>/dev/null || fail "playing the chord lit nothing ($changed pixels changed)"

kill -INT "$pid"
wait_for_exit SIGINT
echo "ok: Ctrl+O, the typed path and Return twice loaded chord.mid; playing it lit the canvas"
