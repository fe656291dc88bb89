#!/usr/bin/env bash
# The seating's pictures, drawn by art.py: under game/seating/world_<n>/ the chairs in the seven
# customer colours with their glow and combo badges, the tables, number tablets, VIP marks and
# fence, the food on a plate and the combo panel; the customers' mood bar is game/seating/mood.png.
set -euo pipefail
# Stands in the room: drawn at the room's scale (tools/content/roomscale.py).
export PV_ROOM_ART=1
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
bash "$here/../../tools/content/drawn.sh" "$here/art.py" . "$out/game/seating"
