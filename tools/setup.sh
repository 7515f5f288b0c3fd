#!/usr/bin/env bash
# Installs, from Debian's packages, whatever this project needs that the
# machine lacks. Safe to run again: packages already present are skipped.
set -euo pipefail

packages=(
  # build
  cmake g++ ninja-build pkg-config
  # windows, codecs, translations
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev
  qt6-image-formats-plugins
  fonts-dejavu-core
  # the desktop's opener for web addresses
  xdg-utils
  # sound: fetching, RealMedia demuxing, decoding, output
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-ugly
  gstreamer1.0-libav gstreamer1.0-pulseaudio gstreamer1.0-tools
  # the desktop's proxy settings (http_proxy, no_proxy) through GLib
  glib-networking
  # test fixtures and the desktops the tests stand up
  xvfb xauth x11-utils xdotool openbox trayer dbus-x11
  ffmpeg espeak-ng sox pulseaudio pulseaudio-utils python3
  # sanitizers and fuzzing
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=300 update -qq
$sudo apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "${missing[@]}"
