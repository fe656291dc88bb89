#!/usr/bin/env bash
# Rebuilds assets/ from the sources in content/.
#   content.sh          run every step into assets/
#   content.sh --check  run every step into an empty scratch folder and compare it with assets/:
#                       PNG by decoded pixels, Ogg by decoded length and peak, the rest byte for
#                       byte. Exits non-zero on any difference.
# A step is content/<area>/build.sh <assets-root> <tool-build-dir>; steps run in sorted order,
# except placeholders, which runs last because it fills in what the others did not make.
# Files in assets/ that no step makes must be listed in content/static.txt.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$ROOT"

check=0
for arg in "$@"; do
  case "$arg" in
    --check) check=1 ;;
    *) echo "usage: content.sh [--check]" >&2; exit 2 ;;
  esac
done

bash scripts/deps.sh --content
# The steps run Debian's tools (python3 among them), whatever else the PATH offers first.
export PATH="/usr/bin:/bin:$PATH"

# One Release build of the content tools, kept between runs.
TOOLS="$ROOT/build/content"
if [ ! -f "$TOOLS/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$TOOLS" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=Release -DPV_TESTS=OFF -DPV_BENCH=OFF >/dev/null
fi
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-2}"

# Text in the drawings is set only in the DejaVu faces that deps.sh installs: the system's own font
# set (whatever else a machine has installed) and its rendering settings never reach the pictures.
FONTS="$TOOLS/fontconfig"
rm -rf "$FONTS"
mkdir -p "$FONTS/fonts" "$FONTS/cache"
for face in DejaVuSans DejaVuSans-Bold DejaVuSansMono DejaVuSansMono-Bold DejaVuSerif DejaVuSerif-Bold; do
  ln -s "/usr/share/fonts/truetype/dejavu/$face.ttf" "$FONTS/fonts/$face.ttf"
done
cat > "$FONTS/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$FONTS/fonts</dir>
  <cachedir>$FONTS/cache</cachedir>
  <match target="pattern">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintslight</const></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
    <edit name="lcdfilter" mode="assign"><const>lcddefault</const></edit>
  </match>
</fontconfig>
CONF
export FONTCONFIG_FILE="$FONTS/fonts.conf"
unset FONTCONFIG_PATH FONTCONFIG_SYSROOT

if [ "$check" -eq 1 ]; then
  OUT="$ROOT/build/content-check/assets"
  rm -rf "$OUT"
else
  OUT="$ROOT/assets"
fi
mkdir -p "$OUT"

mapfile -t steps < <(LC_ALL=C ls -1 content/*/build.sh 2>/dev/null | grep -vx 'content/placeholders/build.sh' | LC_ALL=C sort)
if [ -f content/placeholders/build.sh ]; then
  steps+=(content/placeholders/build.sh)
fi
for step in "${steps[@]}"; do
  area="$(basename "$(dirname "$step")")"
  echo "content: $area"
  bash "$step" "$OUT" "$TOOLS"
done

# The second asset folder is kept present and empty: a name in both folders stops start-up.
if [ "$check" -eq 0 ]; then
  mkdir -p assets-pc
  : > assets-pc/.keep
  echo "content: done"
  exit 0
fi

if ! cmake --build "$TOOLS" --target contentdiff >"$TOOLS/contentdiff.log" 2>&1; then
  cat "$TOOLS/contentdiff.log" >&2
  exit 1
fi
DIFF="$TOOLS/tools/content/contentdiff/contentdiff"

failures=0
fail() {
  echo "content: $*" >&2
  failures=$((failures + 1))
}

# Every file a step made must be shipped, and the same.
while IFS= read -r -d '' made; do
  name="${made#"$OUT"/}"
  shipped="assets/$name"
  if [ ! -f "$shipped" ]; then
    fail "missing from assets/: $name"
    continue
  fi
  case "$name" in
    *.png) "$DIFF" png "$made" "$shipped" || fail "differs: $name" ;;
    *.ogg) "$DIFF" ogg "$made" "$shipped" || fail "differs: $name" ;;
    *) cmp -s "$made" "$shipped" || fail "differs: $name" ;;
  esac
done < <(find "$OUT" -type f -print0 | LC_ALL=C sort -z)

# Every shipped file comes from a step, or is listed as static.
declare -A static=()
if [ -f content/static.txt ]; then
  while IFS= read -r line; do
    line="${line%%#*}"
    line="$(echo "$line" | tr -d '[:space:]')"
    [ -n "$line" ] && static["$line"]=1
  done < content/static.txt
fi
for name in "${!static[@]}"; do
  [ -f "assets/$name" ] || fail "listed in content/static.txt but not in assets/: $name"
done
while IFS= read -r -d '' shipped; do
  name="${shipped#assets/}"
  [ -f "$OUT/$name" ] && continue
  [ -n "${static[$name]:-}" ] && continue
  fail "made by no step and not in content/static.txt: $name"
done < <(find assets -type f -print0 | LC_ALL=C sort -z)

# Every text in a drawing names its face: the fallback for an unnamed one is not ours to pick.
while IFS= read -r unnamed; do
  fail "text without a font-family: $unnamed"
done < <(python3 - <<'PY'
import glob, re
for path in sorted(glob.glob("content/**/*.svg", recursive=True) + glob.glob("content/**/*.py", recursive=True)):
    with open(path, encoding="utf-8") as f:
        for tag in re.findall(r"<text\b[^>]*>", f.read()):
            if "font-family=" not in tag and "{FONT}" not in tag:
                print(f"{path}: {tag[:60]}")
PY
)

# assets-pc/ holds only its marker.
if [ -f assets-pc/.keep ]; then
  extra="$(find assets-pc -mindepth 1 ! -name .keep -printf '%P ')"
  [ -z "$extra" ] || fail "assets-pc/ holds more than .keep: $extra"
else
  fail "assets-pc/.keep is missing"
fi

if [ "$failures" -ne 0 ]; then
  echo "content: $failures difference(s); run scripts/content.sh and commit assets/" >&2
  exit 1
fi
echo "content: assets/ matches content/"
