#!/usr/bin/env bash
# test.sh — installs what is missing, builds everything and runs every test:
# the normal build first, then the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer. The test programs run side by side, one on each core;
# every window test starts an Xvfb display of its own (tests/gui/own_display.sh), so
# no two of them share the keyboard focus, and no display is needed to run the suite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

JOBS=$(nproc)
export LIBGL_ALWAYS_SOFTWARE=1
export QT_QPA_PLATFORM=xcb

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
  (cd "$dir" && ctest --output-on-failure -j "$JOBS")
}

echo "== normal build"
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo

echo "== sanitizer build (ASan + UBSan)"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DMAPEDIT_SANITIZE=ON -DMAPEDIT_BENCH=OFF
