#!/usr/bin/env bash
# The trophies' popup pictures: trophies/popup_<name>.png for each trophy, from the drawings
# trophies.py writes.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
bash "$here/../../tools/content/drawn.sh" "$here/trophies.py" . "$out/trophies"
