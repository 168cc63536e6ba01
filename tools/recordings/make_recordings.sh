#!/bin/sh
# Records every level of bundle/data/level_list.xml by playing its solution
# (tests/quillo_full/data/solutions/<level>.txt) through levelrun --record, writing
# bundle/data/recordings/<level>.xml. Fails, naming the level, when a solution does not finish
# its level. Usage: tools/recordings/make_recordings.sh [BUILD_DIR]  (default build-test)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-build-test}
levelrun="$build/tools/levelrun"
case "$levelrun" in /*) ;; *) levelrun="$root/$levelrun" ;; esac
[ -x "$levelrun" ] || { echo "make_recordings: build levelrun first ($levelrun)" >&2; exit 1; }

# The strokes go through a throwaway player's folder; nothing lands in yours.
documents=$(mktemp -d)
trap 'rm -rf "$documents"' EXIT
out="$root/bundle/data/recordings"
mkdir -p "$out"

failed=0
for level in $(grep -o 'filename="data/levels/[a-z0-9_]*\.xml"' "$root/bundle/data/level_list.xml" |
               sed 's|.*data/levels/\([a-z0-9_]*\)\.xml"|\1|'); do
    if QUILLO_DOCUMENTS="$documents" QUILLO_BUNDLE="$root/bundle" ALSOFT_DRIVERS=null DISPLAY= WAYLAND_DISPLAY= \
        "$levelrun" "data/levels/$level.xml" --frames 3000 \
        --events "$root/tests/quillo_full/data/solutions/$level.txt" --record "$out/$level.xml" 2>/dev/null |
        grep -q '^result: '; then
        echo "recorded $level"
    else
        echo "make_recordings: the solution of $level does not finish it" >&2
        failed=1
    fi
done
exit $failed
