#!/bin/sh
# Installs the Debian packages the player needs to build, run and test,
# asking apt only for the ones that are missing.
set -eu

PACKAGES="cmake g++ make pkg-config libsdl2-dev libpng-dev zlib1g-dev \
libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev xvfb xauth \
libfreetype-dev libfontconfig-dev fonts-ipafont-gothic fonts-ipafont-mincho \
libvorbis-dev libfluidsynth-dev timgm6mb-soundfont libpixman-1-dev"

missing=""
for package in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
