#!/usr/bin/env bash
# The tutorial's pictures (game/interface/tutorial/, in the level's interface group): the hint's
# note, the head waiter's face on it, its close button and the arrow, drawn by art.py.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
bash "$here/../../tools/content/drawn.sh" "$here/art.py" . "$out/game/interface/tutorial"
