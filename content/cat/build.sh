#!/usr/bin/env bash
# The visiting cat, drawn by cat.py: config/game/characters/cat.ini and its strips under
# game/characters/cat/.
set -euo pipefail
# Stands in the room: drawn at the room's scale (tools/content/roomscale.py).
export PV_ROOM_ART=1
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
bash "$here/../../tools/content/drawn.sh" "$here/cat.py" . "$out/game/characters" "$out/config/game/characters"
