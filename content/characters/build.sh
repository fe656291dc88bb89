#!/usr/bin/env bash
# The customers' four looks, drawn by figures.py: config/game/characters/<look>.ini and, under
# game/characters/<look>/, a strip and a colour mask per customer state plus the seated legs,
# their glow and their mask.
set -euo pipefail
# Stands in the room: drawn at the room's scale (tools/content/roomscale.py).
export PV_ROOM_ART=1
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
bash "$here/../../tools/content/drawn.sh" "$here/figures.py" . "$out/game/characters" "$out/config/game/characters"
