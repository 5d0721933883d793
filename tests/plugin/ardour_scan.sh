#!/usr/bin/env bash
# Ardour's VST3 scanner loads the bundle and must report an instrument with 2 in, 2 out, MIDI in and out.
set -euo pipefail
bundle=$1
scanner=$(ls /usr/lib/ardour*/ardour-vst3-scanner | head -n 1)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
report=$(HOME=$home XDG_CONFIG_HOME=$home/.config LD_LIBRARY_PATH=$(dirname "$scanner") "$scanner" -v -f "$bundle" 2>&1)
echo "$report"
info=$(grep -o '<VST3Info [^>]*>' <<< "$report")
for attribute in 'name="Sonolume"' 'category="Instrument|Synth"' 'version="0.1.5"' \
                 'n_inputs="2"' 'n_outputs="2"' 'n_midi_inputs="1"' 'n_midi_outputs="1"'; do
  grep -q -F "$attribute" <<< "$info" || { echo "missing: $attribute"; exit 1; }
done
