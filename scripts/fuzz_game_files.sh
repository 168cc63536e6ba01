#!/usr/bin/env bash
# Checks that a fuzz target's seeds reach the game's own files: runs every seed once with the
# engine's log and prints what is wrong when a warning or an error names a file the bundle
# ships, whatever it says of it (refused, missing, not loaded, cannot be opened): the seeds
# name those files to be read, and a scratch bundle that held the game's data otherwise than
# the game finds it, or graphics that load no picture, would fail every one. Prints nothing
# when the seeds read them all.
#
#   scripts/fuzz_game_files.sh TARGET SEEDS_DIR RUN_DIR
#
# The log is kept in RUN_DIR/log. Run from anywhere; "shipped" is a file below the
# repository's bundle/.
set -euo pipefail
TARGET=${1:?usage: scripts/fuzz_game_files.sh TARGET SEEDS_DIR RUN_DIR}
SEEDS=${2:?usage: scripts/fuzz_game_files.sh TARGET SEEDS_DIR RUN_DIR}
DIR=${3:?usage: scripts/fuzz_game_files.sh TARGET SEEDS_DIR RUN_DIR}
BUNDLE="$(cd "$(dirname "$0")/.." && pwd)/bundle"

files=()
mapfile -t files < <(find "$SEEDS" -type f | sort)
[[ ${#files[@]} -gt 0 ]] || exit 0
rm -rf "$DIR"
mkdir -p "$DIR"
QUILLO_FUZZ_LOG=1 "$TARGET" -runs=1 -timeout=60 "${files[@]}" > "$DIR/log" 2>&1 ||
  { echo "the run of the seeds failed, see $DIR/log"; exit 0; }

# Every name in double quotes on a warning or error line: log lines name each file so
# (ceng::QuotedFileName), whatever they say of it.
named=()
mapfile -t named < <(grep -aE '\[(WARNING|ERROR)\]' "$DIR/log" | grep -ao '"[^"]*"' | tr -d '"' | sort -u)
# The bundle's files among them, each once: a file named by its full path in the scratch bundle
# and by its name below it is one file.
failed=()
mapfile -t failed < <(
  for file in "${named[@]}"; do
    # A full path into the scratch bundle names the bundle's file below it. A name that climbs
    # with ".." names no file of the bundle as the game sees it (it is refused by design).
    file=$(sed 's|^/.*/quillo-fuzz-[^/]*/||' <<< "$file")
    [[ -n "$file" && "$file" != /* && "/$file/" != */../* ]] || continue
    # "data/./gfx//a.png" is "data/gfx/a.png".
    file=$(realpath -m -s --relative-to=/ "/$file")
    [[ -f "$BUNDLE/$file" ]] && echo "$file"
  done | sort -u)
if [[ ${#failed[@]} -gt 0 ]]; then
  line=$(grep -a -m 1 -F "${failed[0]}\"" "$DIR/log" || true)
  files=files
  [[ ${#failed[@]} -eq 1 ]] && files=file
  echo "the seeds' reading fails on ${#failed[@]} $files the game ships (${failed[*]:0:3} ...;" \
    "\"${line}\"), see $DIR/log"
fi
