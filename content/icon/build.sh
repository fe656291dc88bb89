#!/usr/bin/env bash
# The window icon: icon.bmp (48x48, 32-bit with alpha, read by SDL) from content/icon/icon.svg.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
pngio="$here/../../tools/content/pngio.py"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
rsvg-convert --width 48 --height 48 --format png --output "$tmp/icon.png" "$here/icon.svg"
python3 "$pngio" bmp "$tmp/icon.png" "$out/icon.bmp"
