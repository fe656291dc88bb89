#!/usr/bin/env bash
# The level select's pictures (menu/levelselect/, in the "menu" group): the three restaurants'
# pages, their stage pictures open and locked, the level plates in their states and the five
# ornaments behind them, drawn by art.py. config/menu/screen_level_select.ini places them.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
bash "$here/../../tools/content/drawn.sh" "$here/art.py" . "$out/menu/levelselect"
