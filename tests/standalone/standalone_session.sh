# Sourced by the standalone program's tests, with $program set: a temporary home, and functions
# that start the program, await its end and check its log and its settings file.

home=$(mktemp -d)
pid=
jack=
pulse=
pipewire=
wm=
# end_session: ends what the test started, whatever state it left it in. A JACK server a test left
# stopped is woken to end. How the servers end decides nothing: the script's own status stands (a
# server resumed after its client died under it may end with an error of its own), and a server
# that ends badly is only said.
end_session() {
  local status
  [ -n "$pid" ] && kill -9 $pid 2>/dev/null
  [ -n "$wm" ] && kill $wm 2>/dev/null
  if [ -n "$jack" ] && kill $jack 2>/dev/null; then
    kill -CONT $jack 2>/dev/null
    status=0
    wait $jack 2>/dev/null || status=$?
    [ "$status" -eq 0 ] || echo "(jackd ended with status $status at the clean-up)"
  fi
  [ -n "$pulse" ] && kill -9 $pulse 2>/dev/null && { wait $pulse 2>/dev/null || true; }
  [ -n "$pipewire" ] && kill -9 $pipewire 2>/dev/null && { wait $pipewire 2>/dev/null || true; }
  rm -rf "$home"
}
trap 'end_session || true' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config
log="$home/.config/Sonolume/Sonolume.log"
settings="$home/.config/Sonolume.settings"

# fail WHY: says why and what the program logged, and ends the test.
fail() { echo "$1"; [ -f "$log" ] && cat "$log"; exit 1; }

# launch [ENV-ARGUMENT...]: starts the program through env with those arguments. The quit signals
# start at their default actions: a script's background job would otherwise start with SIGINT
# ignored, and the program keeps a signal ignored that it starts with.
launch() {
  rm -f "$log"
  setpriv --pdeathsig KILL env --default-signal=INT,TERM,HUP "$@" "$program" > "$home/stdout.txt" 2>&1 &
  pid=$!
}

# start [ENV-ARGUMENT...]: launches the program and waits for its window, whose title matches the
# pattern in window_title ("Sonolume" when unset).
start() {
  launch "$@"
  # xdotool fails when a window it looks at goes away meanwhile: it is asked again.
  window=
  for _ in $(seq 1 600); do
    window=$(xdotool search --onlyvisible --name "^${window_title:-Sonolume}\$" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "no Sonolume window"; cat "$home/stdout.txt"; exit 1; }
}

# start_window_manager twm|openbox: a window manager on the test's display until the script or
# stop_window_manager ends it, once it has made its first windows. twm frames each window with a
# title bar and reports no frame sizes; openbox reports them (_NET_FRAME_EXTENTS).
start_window_manager() {
  if [ "$1" = twm ]; then
    # With the fonts Xvfb has built in, each window where it asks to be.
    printf '%s\n' NoGrabServer RandomPlacement 'TitleFont "fixed"' 'MenuFont "fixed"' 'IconFont "fixed"' \
                  'ResizeFont "fixed"' 'IconManagerFont "fixed"' > "$home/twmrc"
    setpriv --pdeathsig KILL twm -f "$home/twmrc" > "$home/wm.txt" 2>&1 &
  else
    setpriv --pdeathsig KILL openbox --sm-disable > "$home/wm.txt" 2>&1 &
  fi
  wm=$!
  for _ in $(seq 1 100); do
    [ "$(xwininfo -root -children 2>/dev/null | grep -c '^ *0x')" -gt 0 ] && return 0
    kill -0 $wm 2>/dev/null || break
    sleep 0.1
  done
  cat "$home/wm.txt"
  fail "$1 did not start"
}

stop_window_manager() {
  kill $wm
  wait $wm 2>/dev/null || true
  wm=
}

# place_of WINDOW: "X Y", where the window's own area (inside any frame) is on the screen.
place_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } END { print x, y }'
}

# top_levels_from_the_top: the root window's children, topmost first.
top_levels_from_the_top() { xwininfo -root -children | grep -o '^ *0x[0-9a-f]*' | tr -d ' '; }

# top_level_of WINDOW: the root window's child that holds the window (the frame a window manager
# put round it, or the window itself).
top_level_of() {
  local id=$1 tree parent
  for _ in $(seq 1 8); do
    # A window that has gone has no parent to ask for (xwininfo without one waits for a click).
    tree=$(xwininfo -tree -id "$id" 2>/dev/null) || break
    grep -q "Parent window id: .*(the root window)" <<< "$tree" && break
    parent=$(awk '/Parent window id:/ { print $4 }' <<< "$tree")
    [ -n "$parent" ] || break
    id=$parent
  done
  printf '0x%x\n' "$id"
}

# lies_above WINDOW OTHER: the window's top-level window lies above the other's.
lies_above() {
  [ "$(top_levels_from_the_top | grep -n -x -e "$(top_level_of "$1")" -e "$(top_level_of "$2")" | head -n 1 | cut -d: -f2)" \
    = "$(top_level_of "$1")" ]
}

# frame_of WINDOW: "X Y WIDTH HEIGHT" of the window with the frame around it (its top-level
# window, border included), on the screen.
frame_of() {
  xwininfo -id "$(top_level_of "$1")" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } /Border width:/ { b = $3 } END { print x, y, w + 2 * b, h + 2 * b }'
}

# frame_is FRAME: the main window's frame is FRAME ("X Y WIDTH HEIGHT").
frame_is() { [ "$(frame_of "$window")" = "$1" ]; }

# work_area: "X Y WIDTH HEIGHT" of the current desktop's work area, as the window manager says it.
work_area() { xprop -root _NET_WORKAREA | cut -d= -f2 | tr -d ' ' | cut -d, -f1-4 | tr , ' '; }
work_area_is() { [ "$(work_area)" = "$1" ]; }

# within_work_area [WINDOW]: the window's frame (the main window's by default) lies within the
# work area.
within_work_area() {
  local x y w h ax ay aw ah
  read -r x y w h <<< "$(frame_of "${1:-$window}")"
  read -r ax ay aw ah <<< "$(work_area)"
  [ "$x" -ge "$ax" ] && [ "$y" -ge "$ay" ] && [ $((x + w)) -le $((ax + aw)) ] && [ $((y + h)) -le $((ay + ah)) ]
}

# start_panel top|bottom|left|right SIZE AREA: a tint2 panel SIZE px thick along that edge of the
# screen, which reserves its strip, in place of the one started before; handed over once the window
# manager says the work area AREA ("X Y WIDTH HEIGHT") that it leaves. It ends with the script.
panel=
start_panel() {
  local position="$1 center horizontal"
  case $1 in left|right) position="center $1 vertical" ;; esac
  stop_panel
  printf '%s\n' "panel_items = T" "panel_size = 100% $2" "panel_position = $position" "panel_layer = top" \
                "strut_policy = follow_size" "panel_dock = 0" "autohide = 0" > "$home/tint2rc"
  setpriv --pdeathsig KILL tint2 -c "$home/tint2rc" > "$home/tint2.txt" 2>&1 &
  panel=$!
  await_within "the $1 panel of $2 px leaving the work area $3" 10 work_area_is "$3"
}

# stop_panel: ends the panel, if one runs.
stop_panel() {
  [ -z "$panel" ] || { kill $panel; wait $panel 2>/dev/null || true; }
  panel=
}

# name_screen_modes: the modes a laptop's screens have, laptop (1366 x 768) and small (1024 x 600),
# which Xvfb's screen takes once they are named, as it takes any mode smaller than its own.
name_screen_modes() {
  xrandr --newmode laptop 85.25 1366 1440 1576 1784 768 771 781 798
  xrandr --addmode screen laptop
  xrandr --newmode small 49.00 1024 1072 1168 1312 600 603 613 624
  xrandr --addmode screen small
}

# screen MODE: the screen set to the mode (laptop, small or 1920x1080), as xrandr does on a real one.
screen() {
  xrandr --output screen --mode "$1"
  echo "the screen is now $(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')"
}

# layout_size: "WIDTH HEIGHT" the working layout keeps, read by xmllint.
layout_size() {
  local file=$home/.config/Sonolume/layout.xml
  echo "$(xmllint --xpath 'string(/SonolumeLayout/@width)' "$file" 2>/dev/null) $(xmllint --xpath 'string(/SonolumeLayout/@height)' "$file" 2>/dev/null)"
}

# write_layout_in_theme dark|light: the working layout is the layout file given to the test
# ($layout), in that theme.
write_layout_in_theme() {
  local mode=0
  [ "$1" = light ] && mode=1
  mkdir -p "$home/.config/Sonolume"
  sed "s/themeMode=\"[01]\"/themeMode=\"$mode\"/" "$layout" > "$home/.config/Sonolume/layout.xml"
}

# await_output COMMAND...: the command's output once it has any, within ten seconds; a command
# that fails or says nothing is asked again.
await_output() {
  local found=
  for _ in $(seq 1 100); do
    found=$("$@" 2>/dev/null || true)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}

# click_canvas: a click in the middle of the window gives the editor the keyboard at once, however
# busy the machine.
click_canvas() {
  xdotool windowfocus --sync "$window"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove --window "$window" $((WIDTH / 2)) $((HEIGHT / 2)) click 1
}

# press KEYS: the keys, after a click on the canvas.
press() {
  click_canvas
  sleep 0.3
  xdotool key --clearmodifiers "$@"
}

# close_window: clicks the close button at the right end of the window's own title bar. A loaded
# machine can lose a click that comes while the window still settles: the click is repeated until
# the quit has begun.
close_window() {
  for _ in $(seq 1 5); do
    sleep 1
    grep -q -F "shutdown: quit requested by the window's close" "$log" 2>/dev/null && break
    kill -0 $pid 2>/dev/null || break
    eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null)" || break
    xdotool mousemove --window "$window" $((WIDTH - 20)) 17 click 1 2>/dev/null || true
    sleep 2
  done
}

# needs_juces_chooser: skips the test (77) where zenity or kdialog would show their chooser in
# place of JUCE's own, which open_with_chooser drives.
needs_juces_chooser() {
  if command -v zenity > /dev/null || command -v kdialog > /dev/null; then
    echo "a system chooser would open in place of JUCE's: skipped"; exit 77
  fi
}

# open_with_chooser FILE [PICTURE]: Ctrl+O brings JUCE's own chooser, whose name box, along its
# foot above the buttons, takes the typed path on the first Return and opens it on the second;
# PICTURE, when given, is a screenshot of the chooser. The program logs the load.
open_with_chooser() {
  local chooser
  press ctrl+o
  chooser=$(await_output xdotool search --onlyvisible --name "^Import a MIDI file\$") || fail "Ctrl+O opened no chooser"
  chooser=$(echo "$chooser" | head -n 1)
  sleep 0.5
  [ -z "${2:-}" ] || import -window root "$2"
  eval "$(xdotool getwindowgeometry --shell "$chooser")"
  xdotool windowfocus --sync "$chooser"
  xdotool mousemove --window "$chooser" $((WIDTH / 2)) $((HEIGHT - 62)) click 1
  sleep 0.3
  xdotool type --delay 20 "$1"
  xdotool key Return
  sleep 0.5
  xdotool key Return
  wait_for_log_line "MidiFilePlayer: loaded $(basename "$1")"
}

# wait_for_exit WHAT [STATUS [SECONDS]]: the program ends within SECONDS (twenty by default: a
# loaded machine tears down slowly), with STATUS (0 by default).
wait_for_exit() {
  local expected=${2:-0} status=0
  for _ in $(seq 1 $((${3:-20} * 10))); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 $pid 2>/dev/null; then echo "the program did not quit after $1"; exit 1; fi
  wait $pid || status=$?
  pid=
  if [ "$status" -ne "$expected" ]; then
    echo "the program exited with status $status after $1, not $expected"; cat "$home/stdout.txt"; [ -f "$log" ] && cat "$log"; exit 1
  fi
}

# wait_for_log_line TEXT: the log holds TEXT within ten seconds.
wait_for_log_line() {
  for _ in $(seq 1 100); do
    grep -q -F -- "$1" "$log" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "the log never held: $1"; cat "$log"; exit 1
}

# await_within WHAT SECONDS COMMAND...: the command succeeds within the seconds, however long each
# try takes; says how soon. Its own reckoning and pauses start no process, as a test may wait on it
# often: the shell's clock, and a read with a time-out on a pipe that nothing writes to.
await_within() {
  local what=$1 limit=$2 began waited pause
  shift 2
  exec {pause}<> <(:)
  began=${EPOCHREALTIME//[!0-9]/}
  until "$@"; do
    waited=$(( ${EPOCHREALTIME//[!0-9]/} - began ))
    (( waited < limit * 1000000 )) || fail "$what: not within $limit s"
    read -r -t 0.1 -u "$pause" || true
  done
  exec {pause}<&-
  waited=$(( ${EPOCHREALTIME//[!0-9]/} - began ))
  echo "$what: after $((waited / 1000000)).$((waited / 100000 % 10)) s"
}

# write_layout_with_audio ATTRIBUTES: the working layout is the layout file given to the test
# ($layout), with an Audio element of those attributes.
write_layout_with_audio() {
  mkdir -p "$home/.config/Sonolume"
  sed "s|^</SonolumeLayout>|  <Audio $1/>\n</SonolumeLayout>|" "$layout" > "$home/.config/Sonolume/layout.xml"
}

# log_time TEXT: the time stamp of the first log line holding TEXT, in seconds since the epoch.
log_time() {
  date -d "$(grep -F -- "$1" "$log" | head -n 1 | cut -d'|' -f1)" +%s.%N
}

# log_seconds FIRST SECOND: the seconds from the first log line holding FIRST to the first holding
# SECOND, to a tenth.
log_seconds() {
  awk -v end="$(log_time "$2")" -v begin="$(log_time "$1")" 'BEGIN { printf "%.1f", end - begin }'
}

# menu_window: the program's pop-up menu or combo list that shows, or nothing.
menu_window() { xdotool search --onlyvisible --name '^menu$' 2>/dev/null | head -n 1 || true; }

# open_menu WINDOW X Y WHAT: a click at X Y in the window until a pop-up shows, as a user clicks
# again where a loaded machine lost the click (three tries); sets menu to the pop-up's window, or
# fails with WHAT.
open_menu() {
  menu=
  for _ in $(seq 1 3); do
    xdotool mousemove --window "$1" "$2" "$3" click 1
    for _ in $(seq 1 30); do
      menu=$(menu_window)
      [ -n "$menu" ] && return 0
      sleep 0.1
    done
  done
  fail "$4"
}

# open_options: clicks the options button, rightmost in the top bar below the 30 px title bar,
# and sets options to the "Options" window. A loaded machine can lose the click while the window
# settles: it is repeated until the window shows.
open_options() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  options=
  for _ in $(seq 1 3); do
    xdotool mousemove --window "$window" $((WIDTH - 26)) 53 click 1
    for _ in $(seq 1 50); do
      options=$(xdotool search --onlyvisible --name '^Options$' 2>/dev/null | head -n 1 || true)
      [ -n "$options" ] && return 0
      sleep 0.1
    done
  done
  fail "the options button opened no Options window"
}

# check_log WHAT [LINE...]: the start and teardown lines are in the log in order, with the given
# lines between the start and the teardown.
check_log() {
  local what=$1
  shift
  local banner="Sonolume 0.1.5 | Linux | Linux (Desktop)"
  local expected=(
    "$banner"
    "--- Sonolume starting (format: Standalone) ---"
    "$@"
    "shutdown: editor teardown begin"
    "shutdown: editor teardown done"
    "shutdown: processor teardown begin"
    "shutdown: auto-updater begin"
    "shutdown: auto-updater done"
    "shutdown: processor teardown body done (members destruct after this line)"
  )
  local line=0 found
  for text in "${expected[@]}"; do
    found=$(grep -n -F -- "$text" "$log" | head -n 1 | cut -d: -f1 || true)
    if [ -z "$found" ] || [ "$found" -le "$line" ]; then
      echo "after $what: missing or out of order: $text"; cat "$log"; exit 1
    fi
    line=$found
  done
}

# claim_jack: the JACK server's turn, under the tests' own name (one for all of them: JACK's registry
# of servers keeps eight names, and a killed server's name stays in it), since tests and other JACK
# users may run at the same time. The server waits its turn behind the test programs' own (the lock they
# share), held until the end. The server does not hold the lock, and it ends with this script,
# also when the script is killed: a server left behind would hold up every later JACK test on the
# machine.
claim_jack() {
  exec {jack_lock}> /tmp/sonolume-jack-dummy.lock
  flock "$jack_lock"
  export JACK_DEFAULT_SERVER=sonolume-test
}

# start_jack: JACK's dummy back end on a server of its own (claim_jack), and a saved wrapper setup
# that chooses JACK without naming a device.
start_jack() {
  claim_jack
  run_jackd
  choose_jack
}

# choose_jack [DEVICE]: a wrapper setup that chooses JACK, in place of the settings: without naming
# a device, or naming DEVICE as a run on JACK leaves it ("system").
choose_jack() {
  local device=${1:+ audioOutputDeviceName=\"$1\"}
  mkdir -p "$home/.config"
  cat > "$settings" << XML
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK"$device/>
  </VALUE>
</PROPERTIES>
XML
}

# on_jack_server [output]: the program's output plays into system:playback_1 and, unless only the
# output is asked after, its input tap records from system:capture_1. Asked at most twice a second:
# each jack_lsp is a client that comes and goes on the server, and JACK's client library can hang
# as it closes a client while others come and go. The server numbers a client's name ("Sonolume-01")
# while it still lists an earlier one of that name.
on_jack_server() {
  local connections
  sleep 0.4
  connections=$(timeout 2 jack_lsp -c 2>/dev/null) || return 1
  echo "$connections" | grep -A1 -E "^Sonolume(-[0-9]+)?:out_1$" | grep -q -x "   system:playback_1" || return 1
  [ "${1:-}" = output ] || echo "$connections" | grep -A1 -E "^Sonolume(-[0-9]+)?:in_1$" | grep -q -x "   system:capture_1"
}

# launch_jackd: the JACK server that claim_jack named, started (again) without waiting for it. It
# starts with none of the wake-up words that servers of the name left behind for clients still on
# them as they ended: the next server would take them up again for its own clients of those names,
# and a client of an earlier turn that still waits on one would take their wakes (see
# tests/engine/devices/jack/JackDummyServer.h).
launch_jackd() {
  rm -f /dev/shm/jack_sem.*_"$JACK_DEFAULT_SERVER"_* /dev/shm/jack_sem."$JACK_DEFAULT_SERVER"_*
  # KILL: a test may hold it stopped.
  setpriv --pdeathsig KILL jackd --no-realtime -d dummy -r 48000 -p 512 >> "$home/jackd.txt" 2>&1 {jack_lock}>&- &
  jack=$!
}

# run_jackd: the JACK server that claim_jack named, started (again), and handed over once a client
# opens on it: a loaded machine's server may refuse a client that it takes a moment later.
run_jackd() {
  launch_jackd
  for _ in $(seq 1 200); do
    timeout 5 jack_lsp > /dev/null 2>&1 && return 0
    kill -0 $jack 2>/dev/null || break
    sleep 0.1
  done
  cat "$home/jackd.txt"
  fail "jackd did not start"
}

# end_jack: ends the JACK server, as a restart from a JACK control panel does, and waits for it.
end_jack() {
  kill $jack
  wait $jack 2>/dev/null || true
  jack=
}

# start_pulse: a sound server of its own, with its own socket and runtime folder and never
# autospawned, whose default output is a null sink at 48 kHz. Fails at once where pulseaudio is
# not installed (scripts/setup installs it).
start_pulse() {
  command -v pulseaudio > /dev/null && command -v pactl > /dev/null \
    || fail "pulseaudio is not installed: scripts/setup installs pulseaudio and pulseaudio-utils"
  local dir=$home/pulse
  mkdir -p "$dir/runtime" "$dir/state"
  chmod 700 "$dir/runtime"
  echo "autospawn = no" > "$dir/client.conf"
  export PULSE_SERVER=unix:$dir/native PULSE_CLIENTCONFIG=$dir/client.conf
  export PULSE_RUNTIME_PATH=$dir/runtime PULSE_STATE_PATH=$dir/state
  # No session bus: the daemon gives up on it at once instead of looking for one.
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$dir/no-bus
  run_pulse
}

# run_pulse: the sound server that start_pulse set up, started (again) on its socket.
run_pulse() {
  # It dies with this script, also when the script is killed.
  setpriv --pdeathsig KILL pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 --realtime=no \
             --high-priority=no --disable-shm=yes "--load=module-native-protocol-unix auth-anonymous=1 socket=$home/pulse/native" \
             "--load=module-null-sink sink_name=desktop rate=48000 channels=2 format=float32le" >> "$home/pulse.txt" 2>&1 &
  pulse=$!
  for _ in $(seq 1 50); do
    pactl info > /dev/null 2>&1 && return 0
    sleep 0.1
  done
  cat "$home/pulse.txt"
  fail "pulseaudio did not start"
}

# end_pulse: ends the sound server, as a crash or a restart of the desktop's sound does.
end_pulse() {
  kill -9 $pulse
  wait $pulse 2>/dev/null || true
  pulse=
}

# route_alsa_to_pulse: ALSA's default device goes through the sound server that start_pulse
# started, as on a desktop where PulseAudio or PipeWire's pulse server is the default.
route_alsa_to_pulse() {
  cat > "$HOME/.asoundrc" << 'ALSA'
pcm.!default { type pulse }
ctl.!default { type pulse }
ALSA
}

# no_forced_restart WHY: fails, saying why, once the audio watchdog has forced a device restart.
no_forced_restart() {
  if grep -q -F "Audio: callback is not advancing -- forcing a device close+reopen" "$log"; then fail "$1"; fi
}

# no_permission_notice WHY: fails, saying why, once the program has put up a permission notice.
no_permission_notice() {
  if grep -q -F "Permission notice: " "$log"; then fail "$1"; fi
}

# stall_server_mid_play NAME PID: stops the sound server that the program plays through (SIGSTOP),
# which the log calls NAME ("the JACK server"), and resumes it. Meanwhile the audio watchdog and
# the Options window's device scan skip what would wait on it and say so, and the window answers
# (the options button opens the Options window); after SIGCONT the server answers again and the
# device plays on by itself, never forced to restart.
stall_server_mid_play() {
  kill -STOP $2
  wait_for_log_line "Audio: $1 is not answering -- skipped the stalled device's close+reopen"
  open_options
  wait_for_log_line "Audio: $1 is not answering -- skipped a rescan of the input devices"
  no_forced_restart "the watchdog restarted a device of the stopped server"

  kill -CONT $2
  wait_for_log_line "Audio: $1 answers again"
  # a device that stood still on would be forced to restart once the 5 s given to a device whose
  # server answers again had passed
  sleep 7
  no_forced_restart "the device did not play on after SIGCONT"
}

# start_pipewire: PipeWire of its own, with its own runtime folder and no session bus or session
# manager, whose JACK clients see a null sink "fakecard" as the hardware: its playback ports
# fakecard:playback_FL/FR are physical, and what plays into them comes out of its monitor ports
# fakecard:monitor_FL/FR. Fails at once where pipewire or its JACK library is not installed
# (scripts/setup installs pipewire and pipewire-jack).
start_pipewire() {
  command -v pipewire > /dev/null && command -v pw-cli > /dev/null && command -v pw-jack > /dev/null \
    || fail "pipewire is not installed: scripts/setup installs pipewire and pipewire-jack"
  export XDG_RUNTIME_DIR=$home/pipewire
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  # No session bus: the daemon gives up on it at once instead of looking for one.
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/no-bus
  run_pipewire
}

# run_pipewire: the PipeWire that start_pipewire set up, started (again), with its null sink and
# the sink's ports; handed over once a JACK client of PipeWire's library sees them.
run_pipewire() {
  local node=
  # It dies with this script, also when the script is killed.
  setpriv --pdeathsig KILL pipewire >> "$home/pipewire.txt" 2>&1 &
  pipewire=$!
  for _ in $(seq 1 50); do
    pw-cli info 0 > /dev/null 2>&1 && break
    sleep 0.1
  done
  pw-cli create-node adapter '{ factory.name=support.null-audio-sink node.name=fakecard media.class=Audio/Sink
                                object.linger=true audio.position=[FL FR] }' > /dev/null
  node=$(await_output pipewire_node fakecard) || { cat "$home/pipewire.txt"; fail "PipeWire made no null sink"; }
  pw-cli set-param "$node" PortConfig '{ direction: Input, mode: dsp, monitor: true, format: { mediaType: audio,
      mediaSubtype: raw, format: F32P, rate: 48000, channels: 2, position: [ FL, FR ] } }' > /dev/null
  await_output pipewire_ports_of fakecard > /dev/null || fail "the null sink has no ports for JACK's clients"
}

# pipewire_node NAME: the id of PipeWire's node of that name.
pipewire_node() {
  pw-cli ls Node | awk -v name="node.name = \"$1\"" '$1 == "id" { id = $2 } index($0, name) { sub(",", "", id); print id }'
}

# pipewire_ports_of CLIENT: the client's audio ports as a JACK client of PipeWire's library lists them.
pipewire_ports_of() {
  timeout 5 pw-jack jack_lsp 2> /dev/null | grep "^$1:"
}

# end_pipewire [SIGNAL]: ends PipeWire, as a crash (KILL, the default) or a restart of the
# desktop's sound (TERM) does.
end_pipewire() {
  kill -"${1:-KILL}" $pipewire
  wait $pipewire 2>/dev/null || true
  pipewire=
}

# ring NAME: "WxH+X+Y" of what differs in the picture $pictures/NAME.png from $pictures/none.png,
# the same without a stop of Tab, "none" where nothing does: where the stop shows its ring.
ring() {
  local box
  box=$(convert "$pictures/none.png" "$pictures/$1.png" -compose difference -composite -colorspace gray -threshold 8% -format "%@" info: 2> /dev/null)
  [ "${box%%x*}" = 0 ] && echo none || echo "$box"
}

# accent NAME BOX: the pixels of the box in $pictures/NAME.png in the accent's strong red.
accent() {
  convert "$pictures/$1.png" -crop "$2" +repage -fx "r > 0.8 && g < 0.5 && b < 0.5 ? 1 : 0" -format "%[fx:round(mean * w * h)]" info:
}

# ring_pixels NAME BOX: the pixels of the box in $pictures/NAME.png that differ from
# $pictures/none.png and are in the ring's colour, the theme's text colour: near white in the dark
# theme, near black in the light one.
ring_pixels() {
  convert "$pictures/none.png" "$pictures/$1.png" -crop "$2" +repage \
    -fx "abs(u.r-v.r)+abs(u.g-v.g)+abs(u.b-v.b) > 0.1 && ((v.r > 0.85 && v.g > 0.85 && v.b > 0.85) || (v.r < 0.15 && v.g < 0.15 && v.b < 0.15)) ? 1 : 0" \
    -format "%[fx:round(mean * w * h)]" info:
}
