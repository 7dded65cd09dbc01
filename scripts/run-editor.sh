#!/usr/bin/env bash
# run-editor.sh — builds the editor and starts it from the project folder, so the
# default texture directory ("tims/" under the current directory) holds the samples.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
exec ./build/mapedit "$@"
