#!/usr/bin/env bash
# The seating's pictures, drawn by art.py: under game/seating/world_<n>/ the chairs in the seven
# customer colours with their glow and combo badges, the tables, number tablets, VIP marks and
# fence, the food on a plate and the combo panel (world 2 has world 1's until it is drawn); the
# customers' mood bar is game/seating/mood.png.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
render="$here/../../tools/content/svgpng.sh"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
python3 "$here/art.py" "$tmp"
mkdir -p "$out/game/seating/world_1" "$out/game/seating/world_2"
bash "$render" "$tmp/mood.svg" "$out/game/seating/mood.png"
for svg in "$tmp"/world/*.svg; do
  printf '%s\0%s\0' "$svg" "$out/game/seating/world_1/$(basename "$svg" .svg).png"
done | xargs -0 -n 2 -P "$(nproc)" bash "$render"
cp "$out/game/seating/world_1"/*.png "$out/game/seating/world_2/"
