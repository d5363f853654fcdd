#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the QV560 programs need.
# Idempotent: it only installs what is missing, and refreshes the package lists first when it must.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev qt6-qpa-plugins
  libgl-dev libxkbcommon-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libhidapi-dev libudev-dev
  fonts-dseg fonts-wine libfontconfig-dev
  clang-14 libclang-rt-14-dev
  fonts-dejavu-core
  python3
  locales-all
  xvfb xdotool qt6-gtk-platformtheme
  poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
