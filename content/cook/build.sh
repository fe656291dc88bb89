#!/usr/bin/env bash
# The cook, drawn by cook.py: config/game/characters/cook.ini and, under game/characters/cook/,
# his strips in their directions, the pot, the refrigerator door and the food in his hands.
set -euo pipefail
# Stands in the room: drawn at the room's scale (tools/content/roomscale.py).
export PV_ROOM_ART=1
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
bash "$here/../../tools/content/drawn.sh" "$here/cook.py" svg "$out/game/characters/cook" "$out/config/game/characters"
