#!/usr/bin/env bash
# run-editor.sh — builds the editor with its sample textures and sample level and
# starts it in the build folder with the sample level open (or with the arguments
# given), so the default texture directory ("tims/" under the
# current directory) is the sample one and the sample level is samples/courtyard.map.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
cd build
# Without arguments the sample level opens, so a new user sees a working level at once.
if [ $# -eq 0 ]; then set -- samples/courtyard.map; fi
exec ./mapedit "$@"
