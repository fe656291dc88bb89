#!/usr/bin/env bash
# Cursors: cursor/<state>.png, 32x32 8-bit RGBA, from content/cursor/<state>.svg.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
pngio="$here/../../tools/content/pngio.py"
mkdir -p "$out/cursor"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
for svg in "$here"/*.svg; do
  name="$(basename "$svg" .svg)"
  rsvg-convert --width 32 --height 32 --format png --output "$tmp/$name.png" "$svg"
  python3 "$pngio" rgba "$tmp/$name.png" "$out/cursor/$name.png"
  python3 "$pngio" size "$out/cursor/$name.png" 32 32
done
