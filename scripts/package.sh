#!/usr/bin/env bash
# package.sh — builds the Debian package in one command: installs what is missing,
# builds the editor, the command-line tool and the samples in build/, runs CPack's
# DEB generator there and checks the package with lintian (any error or warning
# fails). Prints the package's path; install it with
#   sudo apt-get install ./build/mapedit_VERSION_ARCH.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
rm -f build/mapedit_*.deb
(cd build && cpack -G DEB >cpack.log) || { cat build/cpack.log >&2; exit 1; }
deb=$(ls -1 "$PWD"/build/mapedit_*.deb)
lintian --fail-on error,warning "$deb" >&2
echo "$deb"
