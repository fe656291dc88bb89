#!/usr/bin/env bash
# One SVG drawing as an engine picture (8-bit RGBA PNG) at the size the drawing gives:
#   svgpng.sh <in.svg> <out.png> [stylesheet.css]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
style=()
[ $# -ge 3 ] && style=(--stylesheet "$3")
tmp="$(mktemp)"
trap 'rm -f "$tmp"' EXIT
rsvg-convert "${style[@]}" --format png --output "$tmp" "$1"
mkdir -p "$(dirname "$2")"
python3 "$here/pngio.py" rgba "$tmp" "$2"
