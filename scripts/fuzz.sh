#!/usr/bin/env bash
# fuzz.sh — builds the libFuzzer harnesses with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer and runs each for a bounded time.
# Usage: bash scripts/fuzz.sh [SECONDS_PER_HARNESS]   (default 60)
# Findings are written to build-fuzz/findings/; the seed corpora are in fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-60}
bash scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMAPEDIT_FUZZ=ON -DMAPEDIT_GUI=OFF -DMAPEDIT_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target fuzz_load_map fuzz_tim fuzz_export
mkdir -p build-fuzz/findings
status=0
for h in load_map:map tim:tim export:export; do
  name=${h%%:*}; corpus=${h##*:}
  work=build-fuzz/corpus-$corpus
  mkdir -p "$work"
  echo "== fuzz_$name for ${SECONDS_EACH}s"
  if ! ./build-fuzz/fuzz/fuzz_$name -max_total_time="$SECONDS_EACH" -max_len=65536 \
       -artifact_prefix=build-fuzz/findings/$name- "$work" fuzz/corpus/$corpus; then
    status=1
  fi
done
exit $status
