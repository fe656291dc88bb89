#!/usr/bin/env bash
# Shared engine pictures: common/debug_back.png, the white 8x8 quad under the debug text
# (tinted and scaled by code).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
mkdir -p "$out/common"
python3 "$here/../../tools/content/pngio.py" fill 8 8 ffffffff "$out/common/debug_back.png"
