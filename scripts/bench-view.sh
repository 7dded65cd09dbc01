#!/usr/bin/env bash
# bench-view.sh — builds the top view's repaint benchmark in Release (with the editor's
# windows) and runs it on the generated full map, on a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench-view -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAPEDIT_BENCH=ON >/dev/null
cmake --build build-bench-view -j "$(nproc)" --target mapedit_view_bench
LIBGL_ALWAYS_SOFTWARE=1 QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    ./build-bench-view/bench/mapedit_view_bench "$@"
