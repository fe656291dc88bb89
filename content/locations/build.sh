#!/usr/bin/env bash
# The restaurant's look of each world: game/locations/world_<n>/ (background and bar, drawn by
# art.py), the closed sign under game/interface/location/ (the location loads it before its
# world's group), and config/game/locations/world_<n>.ini: the level sections of world_<n>.ini
# followed by the picture sections of looks.ini (every world's looks, so that a level may change
# from one world's look to another's).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

python3 "$here/art.py" "$tmp"
mkdir -p "$tmp/interface/location"
mv "$tmp/closed.svg" "$tmp/interface/location/closed.svg"
bash "$here/../../tools/content/svgtree.sh" "$tmp/interface" "$out/game/interface"
for world in "$tmp"/world_*/; do
  world="$(basename "$world")"
  bash "$here/../../tools/content/svgtree.sh" "$tmp/$world" "$out/game/locations/$world"
done

mkdir -p "$out/config/game/locations"
for levels in "$here"/world_*.ini; do
  world="$(basename "$levels" .ini)"
  { printf '// generated from content/locations/%s.ini and looks.ini by content/locations/build.sh, do not edit\n' "$world"
    cat "$levels"
    echo
    cat "$here/looks.ini"; } > "$out/config/game/locations/$world.ini"
done
