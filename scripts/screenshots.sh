#!/usr/bin/env bash
# screenshots.sh — regenerates the README's pictures (docs/screenshots/) from the real
# editor with the sample level loaded, on a private Xvfb display and a private home.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target take_screenshots sample_level texturing_pictures
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$ROOT/docs/screenshots" "$TMP/config" "$TMP/data"
cd build
HOME="$TMP" XDG_CONFIG_HOME="$TMP/config" XDG_DATA_HOME="$TMP/data" LIBGL_ALWAYS_SOFTWARE=1 \
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ./samples/take_screenshots "$ROOT/docs/screenshots"
./samples/texturing_pictures tims "$ROOT/docs/screenshots"
ls -l "$ROOT/docs/screenshots"
