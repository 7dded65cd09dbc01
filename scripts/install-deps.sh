#!/usr/bin/env bash
# install-deps.sh — installs the Debian packages the editor, its tests and its tools need.
# Safe to run again: packages already present are left alone.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  qt6-base-dev qt6-base-dev-tools
  libimagequant-dev libstb-dev libpng-dev imagemagick
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri
  xvfb xauth x11-utils
  clang libclang-rt-14-dev fonts-dejavu-core
  desktop-file-utils dpkg-dev file man-db groff-base
  qt6-svg-dev lintian appstream shared-mime-info xdg-utils libfile-mimeinfo-perl
  libglib2.0-bin bash-completion
  debhelper devscripts
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
