#!/usr/bin/env bash
# The working layout in a configuration folder that cannot be written, as a user meets it: made
# read-only while the program runs (a read-only bind mount over the folder), and full (a small
# tmpfs as the folder, filled up). In edit mode Ctrl+A and Delete take every widget away: a toast
# says so at once, the canvas stays empty, and layout.xml keeps every byte it had, with no
# temporary file beside it. Once the folder can be written again, a save (after the read-only
# folder) or the next change (after the full one) writes the empty canvas, which the log says.
# The mounts are the test's own, in a mount namespace of its own. Where the machine refuses
# mounts, the program runs without the capabilities by which root writes anywhere, in a folder
# without write permission, and under a file size limit that it meets as a disk that is full.
set -euo pipefail

source "$(dirname "$0")/../own_display.sh"
if [ -z "${SONOLUME_OWN_MOUNTS:-}" ] && unshare --mount --propagation private true 2> /dev/null; then
  exec env SONOLUME_OWN_MOUNTS=1 unshare --mount --propagation private bash "$0" "$@"
fi

program=$1
output=$2
source "$(dirname "$0")/standalone_session.sh"
data="$home/.config/Sonolume"
mounts=${SONOLUME_OWN_MOUNTS:-}
if [ -n "$mounts" ]; then echo "the folder's faults by mounts"; else echo "the folder's faults by permissions and a file size limit"; fi

# The folder is given back before the session's clean-up removes the home.
lift_faults() { [ -z "$mounts" ] || { umount "$data" 2> /dev/null || true; umount "$data" 2> /dev/null || true; }; chmod -f 0755 "$data" || true; }
trap 'lift_faults; end_session || true' EXIT

# make_read_only, make_writable: the folder's writes refused, and taken again.
make_read_only() {
  if [ -n "$mounts" ]; then
    mount --bind "$data" "$data"
    mount -o remount,bind,ro "$data"
  else
    chmod 0555 "$data"
  fi
}
make_writable() { if [ -n "$mounts" ]; then umount "$data"; else chmod 0755 "$data"; fi; }

# fill_up, free_up: the folder full, and room in it again.
fill_up() {
  if [ -n "$mounts" ]; then
    dd if=/dev/zero of="$data/filler" bs=64k 2> /dev/null || true
  else
    prlimit --pid "$pid" --fsize=256:
  fi
}
free_up() { if [ -n "$mounts" ]; then rm "$data/filler"; else prlimit --pid "$pid" --fsize=unlimited:; fi; }

# widgets FILE: the number of widgets in a layout file, as xmllint reads it.
widgets() { xmllint --xpath 'count(/SonolumeLayout/Widget)' "$1"; }

# check_marks SCREENSHOT STRIP: cuts the toast's strip from a screenshot of the screen into STRIP
# (the window's top right below the top bar: the edit bar's end and the canvas under it, where the
# toast shows) and says how many of its pixels are in the green of the toast's check mark, which
# nothing else in that strip is drawn in.
check_marks() {
  convert "$1" -crop "600x140+$((X + WIDTH - 612))+$((Y + 30 + 46))" +repage -write "$2" -alpha off \
    -fuzz 10% -fill black +opaque '#3DDC8A' -fill white -opaque '#3DDC8A' -format '%[fx:round(mean * w * h)]' info:
}

# toast_shows CASE, toast_gone CASE: a screenshot of the screen now shows the toast's check mark in
# its strip (into the output folder), or no longer.
toast_shows() {
  import -window root "$output/standalone-layout-$1.png" \
    && [ "$(check_marks "$output/standalone-layout-$1.png" "$output/standalone-layout-$1-toast.png")" -ge 10 ]
}
toast_gone() {
  import -window root "$home/screen.png" \
    && [ "$(check_marks "$home/screen.png" "$output/standalone-layout-$1-after.png")" -eq 0 ]
}

# delete_every_widget CASE: EDIT, Ctrl+A and Delete, with the folder refusing its writes; the
# toast shows and is gone after its three seconds, and the working layout is as it was. A loaded
# machine may take as long over a screenshot as the toast shows: the screen is taken until the
# toast is on it, and once its three seconds are over, until it has gone.
delete_every_widget() {
  local before changed
  before=$(mktemp)
  cp "$data/layout.xml" "$before"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove --window "$window" $((WIDTH - 153)) 53 click 1
  sleep 1
  xdotool key ctrl+a
  xdotool key Delete
  sleep 0.3
  await_within "$1: the toast" 10 toast_shows "$1"
  sleep 3
  await_within "$1: the toast gone" 10 toast_gone "$1"
  changed=$(compare -metric AE "$output/standalone-layout-$1-toast.png" "$output/standalone-layout-$1-after.png" null: 2>&1 || true)
  echo "$1: $changed pixels of the toast's strip changed as it went"
  [ "${changed%%.*}" -gt 500 ] 2> /dev/null || fail "$1: no toast"
  cmp -s "$before" "$data/layout.xml" || fail "$1: layout.xml changed"
  echo "$1: layout.xml holds its $(widgets "$data/layout.xml") widgets, byte for byte"
  if ls -A "$data" | grep -q '\.tmp$'; then fail "$1: a temporary file was left: $(ls -A "$data")"; fi
}

empty_canvas_written() { [ "$(widgets "$data/layout.xml")" = 0 ]; }

# quit_and_check CASE: SIGINT; the working layout holds the empty canvas, and the log says that
# it was written again.
quit_and_check() {
  kill -INT "$pid"
  wait_for_exit SIGINT
  empty_canvas_written || fail "$1: layout.xml holds $(widgets "$data/layout.xml") widgets, not the empty canvas"
  grep -q -F "Layout: layout.xml written again" "$log" || fail "$1: the log does not say that layout.xml was written again"
  echo "$1: layout.xml holds the empty canvas"
}

# The read-only folder, and a save once it can be written: Ctrl+S asks for a name, as no library
# layout is active, and writes the working layout beside the library file.
if [ -n "$mounts" ]; then start; else start setpriv --bounding-set -dac_override,-dac_read_search,-fowner; fi
sleep 3 # the first paint, and the heartbeat gives the editor the focus
# A fresh X server drops the first key from xdotool's keyboard while it switches to that device.
xdotool key shift
make_read_only
delete_every_widget read-only
make_writable
xdotool key ctrl+s
sleep 1
xdotool type --delay 40 Kept
xdotool key Return
await_within "presets/Kept.xml written" 5 test -f "$data/presets/Kept.xml"
[ "$(widgets "$data/presets/Kept.xml")" = 0 ] || fail "read-only: presets/Kept.xml holds widgets"
quit_and_check read-only

# The full folder, and the next change once there is room: Ctrl+Z brings the widgets back and
# Ctrl+Y takes them away again.
rm -rf "$data" "$home/.config/Sonolume.settings"
mkdir -p "$data"
[ -z "$mounts" ] || mount -t tmpfs -o size=2m,mode=0755 tmpfs "$data"
if [ -n "$mounts" ]; then start; else start env --ignore-signal=XFSZ; fi
sleep 3
xdotool key shift
fill_up
delete_every_widget full
free_up
xdotool key ctrl+z
sleep 0.5
xdotool key ctrl+y
await_within "layout.xml written with the empty canvas" 5 empty_canvas_written
quit_and_check full
echo "ok: the changes that the folder refused were said, kept and written once it took them"
