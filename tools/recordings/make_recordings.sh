#!/bin/sh
# Records every level of bundle/data/level_list.xml by playing its solution
# (tests/quillo_full/data/solutions/<level>.txt) through levelrun --record, writing
# bundle/data/recordings/<level>.xml, then replays each recording with quillo --replay.
# Fails, naming the level, when a solution does not finish its level or the replay does not
# end as the recorded play did (finish frame, time, objects, kicks).
# Usage: tools/recordings/make_recordings.sh [BUILD_DIR]  (default build-test; build levelrun
# and quillo there first)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-build-test}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
levelrun="$build/tools/levelrun"
quillo="$build/quillo"
for program in "$levelrun" "$quillo"; do
    [ -x "$program" ] || { echo "make_recordings: build $program first" >&2; exit 1; }
done

# The strokes go through a throwaway player's folder; nothing lands in yours.
documents=$(mktemp -d)
trap 'rm -rf "$documents"' EXIT
export QUILLO_DOCUMENTS="$documents" QUILLO_BUNDLE="$root/bundle" ALSOFT_DRIVERS=null DISPLAY= WAYLAND_DISPLAY=
out="$root/bundle/data/recordings"
mkdir -p "$out"

# The finish frame and result line of a run's output, or nothing when it did not finish.
finish() { grep -E '^frame [0-9]+: level finished$|^result: ' || true; }

failed=0
for level in $(grep -o 'filename="data/levels/[a-z0-9_]*\.xml"' "$root/bundle/data/level_list.xml" |
               sed 's|.*data/levels/\([a-z0-9_]*\)\.xml"|\1|'); do
    recorded=$("$levelrun" "data/levels/$level.xml" --frames 3000 \
        --events "$root/tests/quillo_full/data/solutions/$level.txt" --record "$out/$level.xml" 2>/dev/null | finish)
    if [ -z "$recorded" ]; then
        echo "make_recordings: the solution of $level does not finish it" >&2
        failed=1
        continue
    fi
    replayed=$("$quillo" --replay "data/recordings/$level.xml" 2>/dev/null | finish)
    if [ "$recorded" != "$replayed" ]; then
        echo "make_recordings: $level recorded [$recorded] but replayed [$replayed]" >&2
        failed=1
        continue
    fi
    echo "recorded $level:" $replayed
done
exit $failed
