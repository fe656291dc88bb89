#!/usr/bin/env bash
# The menus' background (menu/stage/): the dining street seen from the front, and the frames of
# its animated pictures, drawn by art.py. config/menu/menu_stage.ini places them.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
bash "$here/../../tools/content/drawn.sh" "$here/art.py" . "$out/menu/stage"
