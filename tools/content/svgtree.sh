#!/usr/bin/env bash
# Every SVG drawing under a folder as an engine picture under another, at the same relative path
# with ".png" for ".svg"; rendered side by side, one per processor:
#   svgtree.sh <svg-folder> <out-folder>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
src="${1%/}"
dst="${2%/}"
find "$src" -name '*.svg' -print0 | LC_ALL=C sort -z | while IFS= read -r -d '' svg; do
  relative="${svg#"$src"/}"
  printf '%s\0%s\0' "$svg" "$dst/${relative%.svg}.png"
done | xargs -0 -r -n 2 -P "$(nproc)" bash "$here/svgpng.sh"
