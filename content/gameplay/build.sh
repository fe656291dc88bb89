#!/usr/bin/env bash
# The restaurant's shared pictures: the carried items (game/items/<type>.png and a brighter
# <type>_hover.png), the dish's number tags (game/items/number_<n>.png for every table number),
# the thought cloud and its thoughts (game/clouds/) and the waiter's floor marker
# (game/waypoint/marker.png), each at the size its drawing gives.
set -euo pipefail
# Stands in the room: drawn at the room's scale (tools/content/roomscale.py).
export PV_ROOM_ART=1
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
render="$here/../../tools/content/svgpng.sh"
# The most tables a level has room for; a tag for each.
TAGS=12
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

for svg in "$here"/items/*.svg; do
  name="$(basename "$svg" .svg)"
  bash "$render" "$svg" "$out/game/items/$name.png"
  bash "$render" "$svg" "$out/game/items/${name}_hover.png" "$here/hover.css"
done
python3 "$here/tags.py" "$TAGS" "$tmp/tags"
for svg in "$tmp"/tags/*.svg; do
  bash "$render" "$svg" "$out/game/items/$(basename "$svg" .svg).png"
done
for svg in "$here"/clouds/*.svg; do
  bash "$render" "$svg" "$out/game/clouds/$(basename "$svg" .svg).png"
done
bash "$render" "$here/marker.svg" "$out/game/waypoint/marker.png"
