#!/usr/bin/env bash
# The level's own dialogs: the pause panel's and the endless start panel's backs and the hint
# pictures of both start panels, under game/level_dialogs/, each from the drawing of the same name here.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
bash "$here/../../tools/content/svgtree.sh" "$here" "$out/game/level_dialogs"
