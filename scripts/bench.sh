#!/usr/bin/env bash
# bench.sh — builds the benchmarks in Release and runs them on the generated full map;
# the last lines are the table of speed-ups over the plain-scan reference versions.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAPEDIT_BENCH=ON -DMAPEDIT_GUI=OFF >/dev/null
cmake --build build-bench -j "$(nproc)" --target mapedit_bench
./build-bench/bench/mapedit_bench "$@"
