#!/usr/bin/env bash
# display_keeps.sh — checks that the test display does not reset when its last client
# leaves: a property set on the root window by one short-lived client must still be
# there for the next. An X server that resets drops it, and a program connecting just
# as the reset happens fails with "could not connect to display".
set -euo pipefail
[ -n "${DISPLAY:-}" ] || { echo "display_keeps: FAIL: no DISPLAY" >&2; exit 1; }
PROPERTY=_MAPEDIT_DISPLAY_KEEPS
VALUE="kept-$$"
xprop -root -f "$PROPERTY" 8s -set "$PROPERTY" "$VALUE"
# Each xprop below is a new client; in between the display has none.
for round in 1 2 3; do
  sleep 0.5
  if ! xprop -root "$PROPERTY" | grep -qF "\"$VALUE\""; then
    echo "display_keeps: FAIL: $DISPLAY reset after its last client left (round $round)" >&2
    exit 1
  fi
done
xprop -root -remove "$PROPERTY"
echo "display_keeps: PASS ($DISPLAY kept its state)"
