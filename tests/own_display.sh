# Sourced first by a test script that opens windows: runs the script again on a virtual X display
# of its own, which ends with it, so that no other running test's windows take its focus.
if [ -z "${SONOLUME_OWN_DISPLAY:-}" ]; then
  exec env SONOLUME_OWN_DISPLAY=1 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi
