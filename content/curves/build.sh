#!/usr/bin/env bash
# Curve sets: config/curves/<name>.curve, the xml of content/curves/<name>.curve.xml as it is, but for
# the moves of the room's things, scaled with their pictures. The music fade (music.curve) goes with
# the audio step.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
scale="$here/../../tools/content/roomscale.py"
mkdir -p "$out/config/curves"
for source in "$here"/*.curve.xml; do
  name="$(basename "$source" .curve.xml)"
  [ "$name" = music ] && continue
  # The moves of what stands in the room (the coins, the kitchen's plates) at the room's scale.
  case "$name" in
    effects) python3 "$scale" curve "$source" "$out/config/curves/$name.curve" coin_1 coin_2 coin_3 ;;
    objects) python3 "$scale" curve "$source" "$out/config/curves/$name.curve" plate_idle ;;
    *) cp "$source" "$out/config/curves/$name.curve" ;;
  esac
done
