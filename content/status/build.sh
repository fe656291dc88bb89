#!/usr/bin/env bash
# The status panel's pictures (game/interface/status/): the four corner plates, the coins of the
# piles and the full silver pile, the clock's face and the wedge its fan is made of, and the star
# of a remaining chance, drawn by art.py.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
bash "$here/../../tools/content/drawn.sh" "$here/art.py" . "$out/game/interface/status"
