#!/usr/bin/env bash
# The player screens' pictures (menu/profiles/): the boards of the player list and of the first
# run's name entry, the highlight of the chosen player and the name box, drawn by art.py.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
bash "$here/../../tools/content/drawn.sh" "$here/art.py" . "$out/menu/profiles"
