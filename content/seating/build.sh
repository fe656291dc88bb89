#!/usr/bin/env bash
# The seating's pictures, drawn by art.py: under game/seating/world_<n>/ the chairs in the seven
# customer colours with their glow and combo badges, the tables, number tablets, VIP marks and
# fence, the food on a plate and the combo panel (worlds 2 and 3 have world 1's until they are drawn); the
# customers' mood bar is game/seating/mood.png.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
bash "$here/../../tools/content/drawn.sh" "$here/art.py" . "$out/game/seating"
for number in 2 3; do
  mkdir -p "$out/game/seating/world_$number"
  cp "$out/game/seating/world_1"/*.png "$out/game/seating/world_$number/"
done
