#!/usr/bin/env bash
# One SVG drawing as an engine picture (8-bit RGBA PNG) at the size the drawing gives:
#   svgpng.sh <in.svg> <out.png> [stylesheet.css]
# With PV_ROOM_ART=1 in the environment the drawing is rendered at the room's scale
# (tools/content/roomscale.py): a thing that stands in the restaurant.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
style=()
[ $# -ge 3 ] && style=(--stylesheet "$3")
if [ "${PV_ROOM_ART:-0}" = 1 ]; then
  style+=(--zoom "$(python3 "$here/roomscale.py" factor)")
fi
tmp="$(mktemp)"
trap 'rm -f "$tmp"' EXIT
rsvg-convert "${style[@]}" --format png --output "$tmp" "$1"
mkdir -p "$(dirname "$2")"
python3 "$here/pngio.py" rgba "$tmp" "$2"
