#!/usr/bin/env bash
# String tables: xml/<name>.xml from content/strings/<name>.tsv.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
mkdir -p "$out/xml"
for table in "$here"/*.tsv; do
  python3 "$here/../../tools/content/strtab.py" "$table" "$out/xml/$(basename "$table" .tsv).xml"
done
