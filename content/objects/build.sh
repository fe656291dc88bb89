#!/usr/bin/env bash
# The restaurant objects of each world: config/game/objects/world_<n>/<object>.ini from
# content/objects/world_<n>/<object>.ini, and game/objects/world_<n>/<picture>.png from the SVG
# drawings beside them (a work animation is one sheet of frames side by side) and from
# variants.tsv. A world listed in SHARED has no sources of its own yet: it is built from
# world 1's, with every "world_1/" in the ini files read as its own folder.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
render="$here/../../tools/content/svgpng.sh"
# The endless mode plays world 2.
SHARED=(2 3)

# build <source world folder> <world number>
build() {
  local source="$here/$1" world="world_$2"
  local config="$out/config/game/objects/$world" art="$out/game/objects/$world"
  mkdir -p "$config" "$art"
  for ini in "$source"/*.ini; do
    name="$(basename "$ini")"
    { printf '// generated from content/objects/%s/%s by content/objects/build.sh, do not edit\n' "$1" "$name"
      sed "s|world_1/|$world/|g" "$ini"
      # Sections other areas add to a shared file: <object>.ini.d/*.ini, appended in name order.
      if [ -d "$ini.d" ]; then
        for part in "$ini.d"/*.ini; do sed "s|world_1/|$world/|g" "$part"; done
      fi; } > "$config/$name"
  done
  if [ "$1" != "$world" ]; then
    # The same pixels as the world whose sources it borrows.
    cp "$out/game/objects/$1"/*.png "$art/"
    return
  fi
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
for number in "${SHARED[@]}"; do
  [ -d "$here/world_$number" ] && { echo "world_$number has its own sources: take it off SHARED" >&2; exit 1; }
  build world_1 "$number"
done
