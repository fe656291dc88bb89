#!/usr/bin/env bash
# The level effects' pictures (game/effects/): the silver and gold coins (a sheet of four 24 x 24
# frames each), the message banners and the trophy frame with its glow, drawn by art.py.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
# The coins fly in the room, drawn at its scale (tools/content/roomscale.py); the banners and the
# trophy frame are the screen's.
tools="$here/../../tools/content"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
python3 "$here/art.py" "$tmp/all"
mkdir -p "$tmp/room"
mv "$tmp"/all/coin_*.svg "$tmp/room/"
bash "$tools/svgtree.sh" "$tmp/all" "$out/game/effects"
PV_ROOM_ART=1 bash "$tools/svgtree.sh" "$tmp/room" "$out/game/effects"
