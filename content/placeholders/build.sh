#!/usr/bin/env bash
# Placeholders: a labelled flat-colour picture for every texture an ini file names that no other
# step made, so a screen runs before its art exists. content.sh runs this step last.
# Names in content/static.txt count as present: the check's scratch folder does not hold them.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
python3 "$here/../../tools/content/placeholders.py" "$out" \
  --sizes "$here/sizes.tsv" --present "$here/../static.txt"
