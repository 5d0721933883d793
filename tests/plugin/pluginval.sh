#!/usr/bin/env bash
# pluginval validates the bundle at strictness 10 on a virtual display with a throw-away home: it
# must pass, and the plug-in's log must hold no failed JUCE check and no leak report. The
# validator is ../shared/tools/pluginval/pluginval beside the project's root, else a pluginval on
# PATH; the test is skipped (77) where there is neither.
set -euo pipefail
bundle=$1
root=$2

validator=$root/../shared/tools/pluginval/pluginval
[ -x "$validator" ] || validator=$(command -v pluginval || true)
if [ -z "$validator" ]; then
  echo "skipped: no pluginval (neither $root/../shared/tools/pluginval/pluginval nor one on PATH)"
  exit 77
fi

source "$(dirname "$0")/../own_display.sh"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
out=$home/pluginval
mkdir -p "$out"
log=$home/.config/Sonolume/Sonolume.log

echo "validating with $validator"
status=0
HOME=$home XDG_CONFIG_HOME=$home/.config "$validator" --strictness-level 10 --timeout-ms 300000 \
  --output-dir "$out" --validate "$bundle" > "$out/run.txt" 2>&1 || status=$?

fail() { echo "$1"; cat "$out/run.txt"; [ -f "$log" ] && cat "$log"; exit 1; }
[ "$status" -eq 0 ] || fail "pluginval failed with status $status"
[ -f "$log" ] || fail "the plug-in wrote no log"
if grep -E "JUCE Assertion failure|Leaked objects|juce_LeakedObjectDetector" "$log"; then
  fail "the plug-in's log holds the failed checks or leaks above"
fi
echo "ok: pluginval passed at strictness 10 in ${SECONDS}s, with a clean plug-in log"
