#!/usr/bin/env bash
# The main screen's pictures (menu/main/, in the "menu" group): the title, the menu buttons in
# their four states, the lock on the endless button and the player's name plate, drawn by
# art.py. config/menu/screen_main.ini places them over the menu stage.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
bash "$here/../../tools/content/drawn.sh" "$here/art.py" . "$out/menu/main"
