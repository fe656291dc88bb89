#!/usr/bin/env bash
# The options panel's own pictures under common/options/ (in the "common" group): its backing,
# the check box in its two states and the volume track with its knob, from
# content/options/<name>.svg at the size the drawing gives.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
bash "$here/../../tools/content/svgtree.sh" "$here/art" "$out/common/options"
