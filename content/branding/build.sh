#!/usr/bin/env bash
# The splash pictures shown at start-up (branding/splash<n>.png), drawn by art.py.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
bash "$here/../../tools/content/drawn.sh" "$here/art.py" . "$out/branding"
