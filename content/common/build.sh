#!/usr/bin/env bash
# Shared engine and dialog pictures under common/: debug_back.png, the white 8x8 quad under the
# debug text, and fade.png, the black 8x8 quad of the fade (both tinted or scaled by code); the
# rest from content/common/<name>.svg at the size the drawing gives.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
pngio="$here/../../tools/content/pngio.py"
mkdir -p "$out/common"
python3 "$pngio" fill 8 8 ffffffff "$out/common/debug_back.png"
python3 "$pngio" fill 8 8 000000ff "$out/common/fade.png"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
for svg in "$here"/*.svg; do
  name="$(basename "$svg" .svg)"
  rsvg-convert --format png --output "$tmp/$name.png" "$svg"
  python3 "$pngio" rgba "$tmp/$name.png" "$out/common/$name.png"
done
