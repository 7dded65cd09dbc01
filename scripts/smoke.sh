#!/usr/bin/env bash
# smoke.sh — starts the real editor under X, waits for its frame, takes a screenshot
# and checks that the frame, its menu and the four child windows (Preview, Top View,
# Texture Browser, Toolbox) are there and drawn; then the editor is closed.
#
#   bash scripts/smoke.sh BUILD/mapedit [BUILD/libsmoke_probe.so]
#
# Uses $DISPLAY when it answers, otherwise starts a private Xvfb. Settings, autosave
# and the screenshot go to a temporary folder; the editor runs in a folder holding
# the sample textures the build wrote to BUILD/tims/. Set MAPEDIT_SMOKE_KEEP to a
# folder to keep the screenshot and the report there.
set -euo pipefail

EDITOR=${1:?usage: smoke.sh MAPEDIT [SMOKE_PROBE]}
EDITOR=$(readlink -f "$EDITOR")
BUILD=$(dirname "$EDITOR")
PROBE=${2:-$BUILD/libsmoke_probe.so}
PROBE=$(readlink -f "$PROBE")
DEADLINE=$((SECONDS + 30))

fail() { echo "smoke: FAIL: $*" >&2; exit 1; }
[ -x "$EDITOR" ] || fail "no editor at $EDITOR"
[ -f "$PROBE" ] || fail "no probe library at $PROBE"
[ -d "$BUILD/tims" ] || fail "no sample textures in $BUILD/tims"

TMP=$(mktemp -d "${TMPDIR:-/tmp}/mapedit-smoke.XXXXXX")
XVFB_PID=""
EDITOR_PID=""
cleanup() {
  if [ -n "$EDITOR_PID" ] && kill -0 "$EDITOR_PID" 2>/dev/null; then kill "$EDITOR_PID" 2>/dev/null || true; fi
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  if [ -n "${MAPEDIT_SMOKE_KEEP:-}" ]; then
    mkdir -p "$MAPEDIT_SMOKE_KEEP" && cp -f "$TMP"/report.txt "$TMP"/screen.png "$TMP"/editor.log \
      "$MAPEDIT_SMOKE_KEEP"/ 2>/dev/null || true
  fi
  rm -rf "$TMP"
}
trap cleanup EXIT

# --- display: the one we were given, or our own ---
if [ -z "${DISPLAY:-}" ] || ! xwininfo -root >/dev/null 2>&1; then
  command -v Xvfb >/dev/null || fail "no DISPLAY and no Xvfb"
  exec 3> "$TMP/display"
  # -noreset: the display stays up between the probe's client and the editor.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$TMP/xvfb.log" 2>&1 &
  XVFB_PID=$!
  exec 3>&-
  while [ ! -s "$TMP/display" ]; do
    [ $SECONDS -lt $DEADLINE ] || fail "Xvfb did not start: $(cat "$TMP/xvfb.log")"
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb ended: $(cat "$TMP/xvfb.log")"
    sleep 0.1
  done
  export DISPLAY=":$(head -n1 "$TMP/display")"
fi
until xwininfo -root >/dev/null 2>&1; do
  [ $SECONDS -lt $DEADLINE ] || fail "display $DISPLAY does not answer"
  sleep 0.1
done

# --- a private home, and a working folder with the sample textures ---
mkdir -p "$TMP/home" "$TMP/config" "$TMP/data" "$TMP/cache" "$TMP/run" "$TMP/work"
chmod 700 "$TMP/run"
cp -r "$BUILD/tims" "$TMP/work/tims"
export HOME="$TMP/home" XDG_CONFIG_HOME="$TMP/config" XDG_DATA_HOME="$TMP/data" \
  XDG_CACHE_HOME="$TMP/cache" XDG_RUNTIME_DIR="$TMP/run"
export QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1
# A sanitizer build loads its runtime first; the probe comes before it in the list.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

(
  cd "$TMP/work"
  MAPEDIT_SMOKE_REPORT="$TMP/report.txt" MAPEDIT_SMOKE_SHOT="$TMP/screen.png" LD_PRELOAD="$PROBE" \
    exec "$EDITOR"
) >"$TMP/editor.log" 2>&1 &
EDITOR_PID=$!

# --- the frame appears as a top-level X window titled with the map's counts ---
TITLE="Polys[0] Sides[0] Selected[0] Textured[-1] Total[0] Entities[0] SideVerts[0]"
until xwininfo -root -tree 2>/dev/null | grep -qF "\"$TITLE\""; do
  kill -0 "$EDITOR_PID" 2>/dev/null || fail "the editor ended before its frame appeared: $(cat "$TMP/editor.log")"
  [ $SECONDS -lt $DEADLINE ] || fail "no frame titled \"$TITLE\" on $DISPLAY"
  sleep 0.2
done
echo "smoke: frame window is up on $DISPLAY"

# --- the probe inside the editor reports, takes the screenshot and closes the frame ---
until grep -qx "end\|timeout" "$TMP/report.txt" 2>/dev/null; do
  kill -0 "$EDITOR_PID" 2>/dev/null || break
  [ $SECONDS -lt $DEADLINE ] || fail "no report from inside the editor"
  sleep 0.2
done
grep -qx end "$TMP/report.txt" 2>/dev/null || fail "the editor did not show its windows: $(cat "$TMP/report.txt" 2>/dev/null)"

status=0
while kill -0 "$EDITOR_PID" 2>/dev/null; do
  [ $SECONDS -lt $DEADLINE ] || fail "the editor did not end after its frame was closed"
  sleep 0.1
done
wait "$EDITOR_PID" || status=$?
EDITOR_PID=""

cat "$TMP/report.txt"
report() { grep "^$1 " "$TMP/report.txt" || true; }

# The frame: shown, with a screen's worth of pixels and more than one colour.
read -r _ visible width height colours _ <<<"$(report frame)"
[ "${visible:-0}" = 1 ] || fail "frame not shown"
[ "${width:-0}" -ge 640 ] && [ "${height:-0}" -ge 480 ] || fail "frame only ${width}x${height}"
[ "${colours:-0}" -ge 8 ] || fail "frame drawn in ${colours} colours"

# The menu bar with its six popups, in order.
read -r _ visible _ <<<"$(report menubar)"
[ "${visible:-0}" = 1 ] || fail "menu bar not shown"
menus=$(report menu | awk '{printf "%s%s", (NR > 1 ? "," : ""), $2}')
[ "$menus" = "File,&Edit,Texture,&Preview,&Tools,Help" ] || fail "menu popups are \"$menus\""
report menu | awk '$3 < 1 { bad = 1 } END { exit bad }' || fail "a menu popup has no items"

# The four child windows, shown with a size; the browser shows the sample textures.
for caption in Preview Top_View Texture_Browser Toolbox; do
  line=$(report child | awk -v c="$caption" '$2 == c' | head -n1)
  [ -n "$line" ] || fail "no child window \"$caption\""
  read -r _ _ visible x y w h colours <<<"$line"
  [ "$visible" = 1 ] || fail "\"$caption\" not shown"
  [ "$w" -gt 20 ] && [ "$h" -gt 20 ] || fail "\"$caption\" only ${w}x${h}"
  if [ "$caption" = Texture_Browser ]; then
    [ "$colours" -ge 16 ] || fail "the texture browser shows ${colours} colours, no thumbnails"
  fi
done

# The screenshot: written as a PNG of the whole screen.
read -r _ saved sw sh <<<"$(report screenshot)"
[ "${saved:-0}" = 1 ] || fail "no screenshot"
[ "$(head -c 8 "$TMP/screen.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "screenshot is not a PNG"
[ "${sw:-0}" -ge "$width" ] && [ "${sh:-0}" -ge "$height" ] || fail "screenshot only ${sw}x${sh}"

[ "$status" = 0 ] || fail "the editor ended with status $status: $(cat "$TMP/editor.log")"
echo "smoke: PASS (frame ${width}x${height}, screenshot ${sw}x${sh}, $((SECONDS))s)"
