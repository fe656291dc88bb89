#!/usr/bin/env bash
# The trophies' popup pictures: trophies/popup_<name>.png for each trophy, from the drawings
# trophies.py writes.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
python3 "$here/trophies.py" "$tmp"
bash "$here/../../tools/content/svgtree.sh" "$tmp" "$out/trophies"
