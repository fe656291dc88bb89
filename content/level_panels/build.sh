#!/usr/bin/env bash
# The level panels' pictures under game/interface/: the expert medal and the upgrade offer's slot
# (panels/), and the upgrade icons (upgrade/<upgrade>_<level>.png), from the drawings panels.py
# writes.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
python3 "$here/panels.py" "$tmp"
bash "$here/../../tools/content/svgtree.sh" "$tmp" "$out/game/interface"
