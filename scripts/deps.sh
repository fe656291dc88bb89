#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running need, only when missing.
# With --content also the tools that rebuild assets/ from content/ (scripts/content.sh).
set -euo pipefail

content=0
for arg in "$@"; do
  case "$arg" in
    --content) content=1 ;;
    *) echo "usage: deps.sh [--content]" >&2; exit 2 ;;
  esac
done

PACKAGES=(
  build-essential
  cmake
  ninja-build
  pkg-config
  googletest
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  clang
  libclang-rt-14-dev
  libsystemd-dev
  libexpat1-dev
  libinih-dev
  libpng-dev
  libjpeg62-turbo-dev
  zlib1g-dev
  libsdl2-dev
  libepoxy-dev
  libopenal-dev
  libvorbis-dev
  libogg-dev
  libdw-dev
  libminizip-dev
  libgl1
  libegl1
  libgl1-mesa-dri
  xvfb
  xauth
  xdotool
  # The program driver of the window tests reads windows back through libX11 and waits for
  # their frames through the DAMAGE extension.
  libx11-dev
  libxdamage-dev
  # A window manager for the full-screen tests' own X server: a switch carried out by one, and
  # refused by none, must both leave a picture that fills the window.
  openbox
  # SDL's message box draws with X core fonts when zenity is missing: without them no error
  # report can be shown.
  xfonts-base
  # HTTP transfers; the loopback test server runs on python3 with a certificate made by openssl.
  libcurl4-openssl-dev
  python3
  openssl
  # The promotion service's JSON replies.
  libjsoncpp-dev
  # The JACK client library, as on many players' machines: OpenAL probes it when the sound device
  # opens, and it blocks SIGPIPE in the probing thread. The tests need no JACK server.
  libjack-jackd2-0
)

# The content tools. Each content area adds what its step needs in a block of its own.
CONTENT_PACKAGES=(
  # Pipeline, configuration, cursors: SVG rendering, templating, the compare tool.
  librsvg2-bin
  python3
  libpng-dev
  libvorbis-dev
  # Fonts.
  libfreetype-dev
  fonts-dejavu-core
  # Sounds.
)
if [ "$content" -eq 1 ]; then
  PACKAGES+=("${CONTENT_PACKAGES[@]}")
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo -n"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q </dev/null
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
