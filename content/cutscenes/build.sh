#!/usr/bin/env bash
# The cut-scenes under cutscenes/: cutscenes.ini (the list of each cut-scene's stage scripts, the
# next and skip buttons), the stage scripts cutscene0<n>/stage_<m>.ini, and the pictures art.py
# draws (caption.png, shared, and each cut-scene's own under cutscene0<n>/). The curves the scripts
# name are content/curves/cutscenes.curve.xml.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
mkdir -p "$1/cutscenes"
out="$(cd "$1/cutscenes" && pwd)"
bash "$here/../../tools/content/drawn.sh" "$here/art.py" . "$out"
cd "$here"
find . -name '*.ini' -print0 | LC_ALL=C sort -z | while IFS= read -r -d '' file; do
  name="${file#./}"
  mkdir -p "$(dirname "$out/$name")"
  { printf '// generated from content/cutscenes/%s by content/cutscenes/build.sh, do not edit\n' "$name"; cat "$file"; } \
    > "$out/$name"
done
