#!/usr/bin/env bash
# The restaurant objects of each world: config/game/objects/world_<n>/<object>.ini from
# content/objects/world_<n>/<object>.ini, and game/objects/world_<n>/<picture>.png from the SVG
# drawings beside them (a work animation is one sheet of frames side by side) and from
# variants.tsv. Every world has its own drawings, in its own shapes and colours, over world 1's
# geometry: each picture keeps world 1's size, and each object file world 1's places.
set -euo pipefail
# Stands in the room: drawn at the room's scale (tools/content/roomscale.py).
export PV_ROOM_ART=1
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
render="$here/../../tools/content/svgpng.sh"
# build <source world folder> <world number>
build() {
  local source="$here/$1" world="world_$2"
  local config="$out/config/game/objects/$world" art="$out/game/objects/$world"
  mkdir -p "$config" "$art"
  for ini in "$source"/*.ini; do
    name="$(basename "$ini")"
    { printf '// generated from content/objects/%s/%s by content/objects/build.sh, do not edit\n' "$1" "$name"
      python3 "$here/../../tools/content/roomscale.py" ini "$ini" -
      # Sections other areas add to a shared file: <object>.ini.d/*.ini, appended in name order.
      if [ -d "$ini.d" ]; then
        for part in "$ini.d"/*.ini; do
          python3 "$here/../../tools/content/roomscale.py" ini "$part" -
        done
      fi; } > "$config/$name"
  done
  for svg in "$source"/*.svg; do
    bash "$render" "$svg" "$art/$(basename "$svg" .svg).png"
  done
  grep -v '^#' "$here/variants.tsv" | while IFS=$'\t' read -r picture from style; do
    [ -n "$picture" ] || continue
    bash "$render" "$source/$from.svg" "$art/$picture.png" "$here/../$style"
  done
}

for folder in "$here"/world_*/; do
  folder="$(basename "$folder")"
  build "$folder" "${folder#world_}"
done
