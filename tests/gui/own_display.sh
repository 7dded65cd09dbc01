#!/usr/bin/env bash
# own_display.sh — runs one window test on an X display of its own.
#
#   bash tests/gui/own_display.sh PROGRAM [ARGS...]
#
# Each window test starts its own Xvfb, so that tests run side by side never take the
# keyboard focus or the active window from each other. Xvfb picks a free display number
# itself (-displayfd), so any number of these can start at once. -noreset: the display
# stays as it is between the test's clients. The display ends with the test.
set -uo pipefail

[ $# -ge 1 ] || { echo "usage: own_display.sh PROGRAM [ARGS...]" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "own_display: no Xvfb" >&2; exit 1; }

TMP=$(mktemp -d "${TMPDIR:-/tmp}/mapedit-display.XXXXXX")
XVFB_PID=""
cleanup() {
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  fi
  rm -rf "$TMP"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

exec 3>"$TMP/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$TMP/xvfb.log" 2>&1 &
XVFB_PID=$!
exec 3>&-

# Xvfb writes its display number once it listens; on a busy machine that can take a while.
deadline=$((SECONDS + 60))
until [ -s "$TMP/display" ]; do
  if ! kill -0 "$XVFB_PID" 2>/dev/null; then
    echo "own_display: Xvfb ended: $(cat "$TMP/xvfb.log")" >&2
    exit 1
  fi
  if [ $SECONDS -ge $deadline ]; then
    echo "own_display: Xvfb did not start within 60 s" >&2
    exit 1
  fi
  sleep 0.05
done
export DISPLAY=":$(head -n1 "$TMP/display")"

"$@"
status=$?
exit $status
