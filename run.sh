#!/usr/bin/env bash
# Builds Quillo and starts the game. Arguments are passed to the game, which runs in the
# caller's folder: files and folders on the command line are taken from where it was started.
# Only the game and the module it loads are built. QUILLO_BUILD_DIR chooses the build folder
# (relative to the repository; default "build"); a folder configured before keeps its settings.
set -euo pipefail
REPO=$(cd "$(dirname "$0")" && pwd)
bash "$REPO/scripts/setup.sh"
BUILD_DIR=${QUILLO_BUILD_DIR:-build}
[[ "$BUILD_DIR" == /* ]] || BUILD_DIR="$REPO/$BUILD_DIR"
if [[ ! -f "$BUILD_DIR/CMakeCache.txt" ]]; then
  cmake -S "$REPO" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLO_TESTS=OFF >/dev/null
fi
# The build speaks only when it builds something: an up-to-date game starts without the build's
# "Built target", "Re-checking globbed directories" or "no work to do" lines (its errors, on
# standard error, always show).
cmake --build "$BUILD_DIR" --target quillo -j "$(nproc)" |
  { grep --line-buffered -Ev '^(\[ *[0-9]+%\] Built target |\[[0-9]+/[0-9]+\] Re-checking globbed directories|ninja: no work to do\.$)' || true; }
exec "$BUILD_DIR/quillo" "$@"
