#!/usr/bin/env bash
# Starts the standalone program with a saved player file that is no regular file: a named pipe
# that no one writes to, /dev/zero and a folder. Each is refused at once with its reason in the
# log, the program holds little memory, its window answers (the options button opens Options),
# SIGINT ends it, and the settings file it leaves still names the saved file.
set -euo pipefail

source "$(dirname "$0")/../own_display.sh"

program=$1
tool=$2
source "$(dirname "$0")/standalone_session.sh"

# saved_player_file: the player file the processor state in the settings file names.
saved_player_file() {
  /usr/bin/python3 - "$settings" << 'PY'
import base64, re, sys, xml.etree.ElementTree as tree
text = open(sys.argv[1], encoding="utf-8").read()
value = tree.fromstring(text).find(".//VALUE[@name='filterState']").get("val")
# JUCE's base64: its length, a dot, then the bytes; the state is a magic number, a length and XML.
length, encoded = value.split(".", 1)
alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
bits = "".join(format(alphabet.index(c), "06b")[::-1] for c in encoded)
data = bytes(int(bits[i:i + 8][::-1], 2) for i in range(0, int(length) * 8, 8))
state = tree.fromstring(data[8:].split(b"\0")[0])
print(state.get("playerFile", ""))
PY
}

pipe="$home/pipe.mid"
mkfifo "$pipe"
mkdir "$home/folder.mid"
dash=$'\xe2\x80\x94'
for case in "$pipe|pipe.mid is a named pipe, not a file" "/dev/zero|zero is a device, not a file" \
            "$home/folder.mid|folder.mid is a folder, not a file"; do
  file=${case%%|*}
  reason=${case#*|}
  rm -f "$settings"
  "$tool" write "$settings" "playerFile=$file"
  start
  wait_for_log_line "MidiFilePlayer: load failed $dash $reason"
  wait_for_log_line "MidiFilePlayer: could not restore $file $dash $reason"
  open_options
  rss=$(ps -o rss= -p "$pid")
  [ "$rss" -lt 600000 ] || fail "with $file as the player file the program holds $rss kB"
  kill -INT "$pid"
  wait_for_exit "SIGINT with $file as the player file"
  [ "$(saved_player_file)" = "$file" ] || fail "the settings file names \"$(saved_player_file)\" as the player file, not $file"
  echo "$file: refused, $rss kB held, Options opened, SIGINT quit, still saved"
done
echo "ok: a named pipe, /dev/zero and a folder as the saved player file are refused at once and stay saved"
