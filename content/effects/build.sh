#!/usr/bin/env bash
# The level effects' pictures (game/effects/): the silver and gold coins (a sheet of four 24 x 24
# frames each), the message banners and the trophy frame with its glow, drawn by art.py.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
bash "$here/../../tools/content/drawn.sh" "$here/art.py" . "$out/game/effects"
