#!/usr/bin/env bash
# The waiter, drawn by waiter.py: config/game/waiter.ini and, under game/characters/waiter/, his
# strips (standing, running in five directions, tired, singing, on the phone).
set -euo pipefail
# Stands in the room: drawn at the room's scale (tools/content/roomscale.py).
export PV_ROOM_ART=1
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
bash "$here/../../tools/content/drawn.sh" "$here/waiter.py" svg "$out/game/characters/waiter" "$out/config/game"
