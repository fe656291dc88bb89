#!/usr/bin/env bash
# The visiting cat, drawn by cat.py: config/game/characters/cat.ini and its strips under
# game/characters/cat/.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
bash "$here/../../tools/content/drawn.sh" "$here/cat.py" . "$out/game/characters" "$out/config/game/characters"
