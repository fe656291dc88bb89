#!/usr/bin/env bash
# The trophy room's pictures (trophy/, in the "trophy" group the menu loads): the board with its
# shelves, and each trophy's icon earned and locked, drawn by art.py.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
bash "$here/../../tools/content/drawn.sh" "$here/art.py" . "$out/trophy"
