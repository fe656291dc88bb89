#!/usr/bin/env bash
# The restaurant's look of each world: game/locations/world_<n>/ (background and bar, drawn by
# art.py), the closed sign under game/interface/location/ (the location loads it before its
# world's group), and config/game/locations/world_<n>.ini: the level sections of world_<n>.ini
# followed by the picture sections of looks.ini. A world listed in SHARED borrows world 1's
# pictures and looks, with "world_1/" read as its own folder.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
# The endless mode plays world 2.
SHARED=(2 3)
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

python3 "$here/art.py" "$tmp"
mkdir -p "$tmp/interface/location"
mv "$tmp/closed.svg" "$tmp/interface/location/closed.svg"
bash "$here/../../tools/content/svgtree.sh" "$tmp/interface" "$out/game/interface"
bash "$here/../../tools/content/svgtree.sh" "$tmp/world_1" "$out/game/locations/world_1"
for number in "${SHARED[@]}"; do
  mkdir -p "$out/game/locations/world_$number"
  cp "$out/game/locations/world_1"/*.png "$out/game/locations/world_$number/"
done

mkdir -p "$out/config/game/locations"
for levels in "$here"/world_*.ini; do
  world="$(basename "$levels" .ini)"
  { printf '// generated from content/locations/%s.ini and looks.ini by content/locations/build.sh, do not edit\n' "$world"
    cat "$levels"
    echo
    sed "s|world_1/|$world/|g" "$here/looks.ini"; } > "$out/config/game/locations/$world.ini"
done
