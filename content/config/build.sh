#!/usr/bin/env bash
# Configuration files: every file under content/config/ goes to <assets>/config/ with the same
# relative name. Ini files (and texture.description, an ini) get a generated-by line; the rest
# is copied as it is (config/app.path is the user folder's name, read whole).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$1"
cd "$here"
find . -type f ! -name build.sh -print0 | LC_ALL=C sort -z | while IFS= read -r -d '' file; do
  name="${file#./}"
  target="$out/config/$name"
  mkdir -p "$(dirname "$target")"
  case "$name" in
    # The things in the room: their picture-measured numbers at the room's scale.
    game/clouds.ini|game/items.ini|game/people.ini|game/waypoint.ini|game/effects/fx_coin.ini)
      { printf '// generated from content/config/%s by content/config/build.sh, do not edit\n' "$name"
        python3 "$here/../../tools/content/roomscale.py" ini "$file" -; } > "$target" ;;
    # The start panel does not grow: its hints show the room's pictures at 1 / the room's scale.
    game/interface/start_hint_[0-9].ini)
      { printf '// generated from content/config/%s by content/config/build.sh, do not edit\n' "$name"
        python3 "$here/../../tools/content/roomscale.py" hints "$file" -; } > "$target" ;;
    *.ini|*.description)
      { printf '// generated from content/config/%s by content/config/build.sh, do not edit\n' "$name"; cat "$file"; } > "$target" ;;
    *) cp "$file" "$target" ;;
  esac
done
