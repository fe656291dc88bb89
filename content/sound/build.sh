#!/bin/sh
# Audio content: effects and music rendered by sfxsynth, the audio ini files and the music fade
# curve. Usage: content/sound/build.sh <assets-root> <build-dir>
set -eu
if [ $# -ne 2 ]; then
    echo "usage: $0 <assets-root> <build-dir>" >&2
    exit 2
fi
assets=$1
build=$2
here=$(cd "$(dirname "$0")" && pwd)
content=$(dirname "$here")

cmake --build "$build" --target sfxsynth >/dev/null
synth="$build/tools/content/sfxsynth/sfxsynth"

mkdir -p "$assets/sound/sfx" "$assets/sound/music" "$assets/config/audio" "$assets/config/curves"
"$synth" sfx "$here/sfx.tsv" "$assets/sound/sfx"
for song in $(cd "$here/music" && ls *.song | LC_ALL=C sort); do
    "$synth" music "$here/music/$song" "$assets/sound/music/${song%.song}.ogg"
done
python3 "$here/make_ini.py" "$here" "$assets"
cp "$content/curves/music.curve.xml" "$assets/config/curves/music.curve"
