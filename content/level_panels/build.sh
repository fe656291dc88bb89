#!/usr/bin/env bash
# The level panels' pictures under game/interface/: the expert medal and the upgrade offer's slot
# (panels/), and the upgrade icons (upgrade/<upgrade>_<level>.png), from the drawings panels.py
# writes; and the game-over row's trophy icons, trophies/icon_<name>.png, the trophies' own
# drawings at 64 x 64.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
python3 "$here/panels.py" "$tmp"
bash "$here/../../tools/content/svgtree.sh" "$tmp" "$out/game/interface"
mkdir -p "$tmp/trophy_drawings" "$tmp/trophy_icons"
python3 "$here/../trophies/trophies.py" "$tmp/trophy_drawings"
for drawing in "$tmp"/trophy_drawings/popup_*.svg; do
  name="$(basename "$drawing" .svg)"
  sed -e '1s/ width="[0-9]*" height="[0-9]*"/ width="64" height="64"/' "$drawing" > "$tmp/trophy_icons/icon_${name#popup_}.svg"
done
bash "$here/../../tools/content/svgtree.sh" "$tmp/trophy_icons" "$out/game/interface/trophies"
