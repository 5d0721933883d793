# Sourced first by a test script that opens windows: runs the script again on a virtual X display
# of its own, which ends with it, so that no other running test's windows take its focus. The
# server picks a free display number itself and writes it to its descriptor 3: a number looked for
# first and taken after (xvfb-run -a) could be picked by two tests starting at once, and one of
# them then ran on the other's display until that one ended. A server that picks :0, where a
# program without DISPLAY goes, is kept out of the test's way as scripts/display-pool keeps it. The
# server does not reset as its last client goes: a test's program may connect just as a tool the
# test ran (xdotool) disconnects, and a reset then drops the new connection. The display has a
# screen of 1920 x 1080; a script that needs screens of other sizes starts a display of its own for
# each with start_own_display.

# start_own_display SIZE: a virtual X display with one screen of SIZE (1366x768, say), which ends
# with the script that started it; own_display is its number.
start_own_display() {
  [ -n "${own_display_log:-}" ] || own_display_log=$(mktemp)
  own_display=
  while [ -z "$own_display" ] || [ "$own_display" = 0 ]; do
    own_display_file=$(mktemp)
    setpriv --pdeathsig TERM Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3> "$own_display_file" >> "$own_display_log" 2>&1 < /dev/null &
    own_display_servers+=("$!")
    own_display=
    for _ in $(seq 1 600); do
      IFS= read -r own_display < "$own_display_file" && break
      kill -0 "$!" 2> /dev/null || break
      sleep 0.05
    done
    rm -f "$own_display_file"
    if ! [[ $own_display =~ ^[0-9]+$ ]]; then
      echo "Xvfb named no display"
      cat "$own_display_log"; rm -f "$own_display_log"
      kill "${own_display_servers[@]}" 2> /dev/null
      exit 1
    fi
  done
}

own_display_servers=()
if [ -z "${SONOLUME_OWN_DISPLAY:-}" ]; then
  start_own_display 1920x1080
  own_display_status=0
  SONOLUME_OWN_DISPLAY=1 DISPLAY=:$own_display own_display_log=$own_display_log bash "$0" "$@" || own_display_status=$?
  # A failed test says whether its display was still there, and what its server said.
  if [ $own_display_status -ne 0 ] && [ $own_display_status -ne 77 ]; then
    kill -0 "${own_display_servers[-1]}" 2> /dev/null && echo "the test's X server :$own_display still ran" \
      || echo "the test's X server :$own_display had ended"
    grep -v -e "SocketCreateListener() failed" -e "server already running" "$own_display_log" || true
  fi
  rm -f "$own_display_log"
  kill "${own_display_servers[@]}" 2> /dev/null
  wait "${own_display_servers[@]}" 2> /dev/null || true
  exit $own_display_status
fi
