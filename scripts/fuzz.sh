#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, in build-fuzz/) and runs each for SECONDS (default 60).
#
#   scripts/fuzz.sh [SECONDS]
#
# Fails when a target finds anything: a crash, a sanitizer report, a leak, running out of
# memory, or one input taking over 2 s. Each finding is kept in build-fuzz/findings/<target>/
# (reproduce it with build-fuzz/fuzz/fuzz_<target> FILE, and QUILLO_FUZZ_LOG=1 for the
# engine's log); the corpus grows in build-fuzz/corpus/<target>/ from run to run.
# The targets and their seeds are listed in fuzz/targets.txt.
#
# Environment: QUILLO_FUZZ_PARALLEL runs that many targets at once (default 1);
# QUILLO_FUZZ_TARGETS names the targets to build and run (default all); QUILLO_FUZZ_BUILD_DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

SECONDS_EACH=${1:-60}
if ! [[ "$SECONDS_EACH" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS]" >&2
  exit 2
fi
PARALLEL=${QUILLO_FUZZ_PARALLEL:-1}
BUILD_DIR=${QUILLO_FUZZ_BUILD_DIR:-build-fuzz}

bash scripts/setup.sh --fuzz
# The picture libraries are compiled from source with the targets' instrumentation.
bash scripts/fuzz_libraries.sh "$ROOT/$BUILD_DIR/library-sources"
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLO_FUZZ=ON \
  -DQUILLO_FUZZ_LIBRARY_SOURCES="$ROOT/$BUILD_DIR/library-sources" -DQUILLO_TESTS=OFF >/dev/null
mkdir -p "$BUILD_DIR"
# Only the targets to run are built.
BUILD_TARGETS=(quillo_fuzzers)
if [[ -n "${QUILLO_FUZZ_TARGETS:-}" ]]; then
  read -r -a BUILD_TARGETS <<< "$QUILLO_FUZZ_TARGETS"
  BUILD_TARGETS=("${BUILD_TARGETS[@]/#/fuzz_}")
fi
if ! cmake --build "$BUILD_DIR" -j "$(nproc)" --target "${BUILD_TARGETS[@]}" > "$BUILD_DIR/fuzz-build.log" 2>&1; then
  tail -n 40 "$BUILD_DIR/fuzz-build.log" >&2
  exit 1
fi

# name -> seed globs, from fuzz/targets.txt.
declare -A SEEDS
NAMES=()
while read -r name globs; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  NAMES+=("$name")
  SEEDS[$name]=${globs#+game}
done < fuzz/targets.txt
if [[ -n "${QUILLO_FUZZ_TARGETS:-}" ]]; then
  read -r -a NAMES <<< "$QUILLO_FUZZ_TARGETS"
fi

# Runs one target; its verdict goes to results/<name>.
fuzz_one() {
  local name=$1
  local out="$BUILD_DIR/fuzz-run"
  local seeds="$out/seeds/$name" corpus="$BUILD_DIR/corpus/$name" findings="$BUILD_DIR/findings/$name"
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus" "$findings" "$out/logs" "$out/results"
  shopt -s nullglob
  local file
  for file in fuzz/seeds/"$name"/* ${SEEDS[$name]:-}; do
    [[ -f "$file" ]] && cp "$file" "$seeds/"
  done
  shopt -u nullglob
  local log="$out/logs/$name.log"
  local status=0
  "$BUILD_DIR/fuzz/fuzz_$name" -max_total_time="$SECONDS_EACH" -timeout=2 -rss_limit_mb=2048 \
    -max_len=16384 -dict="fuzz/dict/$name.dict" -artifact_prefix="$ROOT/$findings/" -print_final_stats=1 \
    "$corpus" "$seeds" > "$log" 2>&1 || status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  # A sanitizer report fails the run even where it would not end the process.
  if [[ $status -eq 0 ]] && grep -qE '^==[0-9]+==ERROR|runtime error:|^SUMMARY: ' "$log"; then
    status=1
  fi
  if [[ $status -eq 0 ]]; then
    echo "ok $name ${runs:-0}" > "$out/results/$name"
  else
    echo "FAILED $name ${runs:-0} $log" > "$out/results/$name"
  fi
}

rm -rf "$BUILD_DIR/fuzz-run/results"
running=0
for name in "${NAMES[@]}"; do
  if [[ ! -x "$BUILD_DIR/fuzz/fuzz_$name" ]]; then
    echo "fuzz: no target named $name" >&2
    exit 2
  fi
  fuzz_one "$name" &
  running=$((running + 1))
  if [[ $running -ge $PARALLEL ]]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

failed=0
echo "fuzz: ${SECONDS_EACH} s per target"
for name in "${NAMES[@]}"; do
  read -r verdict _ runs log < "$BUILD_DIR/fuzz-run/results/$name" || { verdict=FAILED; runs=0; log="(no result)"; }
  if [[ "$verdict" == ok ]]; then
    printf '  %-16s ok      %12s executions\n' "$name" "$runs"
  else
    failed=1
    printf '  %-16s FAILED  %12s executions; see %s and %s/findings/%s/\n' "$name" "$runs" "$log" "$BUILD_DIR" "$name"
    grep -m 3 -E '==ERROR|runtime error:|SUMMARY:|ALARM|leak' "$log" | sed 's/^/      /' || true
  fi
done
exit $failed
