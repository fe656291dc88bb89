#!/usr/bin/env bash
# Curve sets: config/curves/<name>.curve, the xml of content/curves/<name>.curve.xml as it is.
# The music fade (music.curve) goes with the audio step.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
mkdir -p "$out/config/curves"
for source in "$here"/*.curve.xml; do
  name="$(basename "$source" .curve.xml)"
  [ "$name" = music ] && continue
  cp "$source" "$out/config/curves/$name.curve"
done
