#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, in build-fuzz/) and runs each for SECONDS (default 60).
#
#   scripts/fuzz.sh [SECONDS]
#
# Fails when a target finds anything: a crash, a sanitizer report, a leak, running out of
# memory, or one input taking over 2 s. An input that passes 2 s of wall time is run again
# alone (scripts/fuzz_alone.sh), and counts when it takes over 2 s of processor time there, or
# over 2 s of wall time besides waiting for a processor (a stall: asleep, or blocked reading),
# or never ends: on a busy machine a quick input can take longer than that. Each finding is kept
# in build-fuzz/findings/<target>/ (reproduce it with build-fuzz/fuzz/fuzz_<target> FILE, and
# QUILLO_FUZZ_LOG=1 for the engine's log); the corpus grows in build-fuzz/corpus/<target>/
# from run to run. The targets and their seeds are listed in fuzz/targets.txt; no seed is cut:
# a target takes inputs of 16 KiB or of its largest seed, whichever is longer, and tries inputs
# of every length up to that from the start (no length control: left to itself, libFuzzer
# grows its lengths so slowly that a run of minutes stays at a few KiB).
#
# Before fuzzing, each target is checked to read every input afresh: an input cut from a seed
# must log the same lines when run after the seed as when run after an empty input (a cache
# of the first input's reading, say, would make it log nothing), and its seeds are checked to
# read the files of the game they name: no warning or error in their log may name a file the
# bundle ships (scripts/fuzz_game_files.sh).
#
# Environment: QUILLO_FUZZ_PARALLEL runs that many targets at once (default 1);
# QUILLO_FUZZ_TARGETS names the targets to build and run (default all; "burn", a target that
# only spends processor time, checks the timeouts); QUILLO_FUZZ_BUILD_DIR.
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

# The limit of processor time one input may take, in seconds.
TIMEOUT=2

# Prints the lines the engine logs for INPUT in a log of the target's run over several files,
# each once (a line may reach standard error twice while the engine starts).
input_lines() {
  awk -v input="Running: $2" '$0 == input { on = 1; next } on && /^Executed / { on = 0 } on' "$1" | sort -u
}

# Checks that the target reads every input afresh; prints what is wrong, if anything.
check_fresh() {
  local name=$1 seeds=$2
  local dir="$BUILD_DIR/fuzz-run/fresh/$name"
  local first
  first=$(find "$seeds" -type f -size +1c | sort | head -n 1)
  [[ -n "$first" ]] || return 0
  rm -rf "$dir"
  mkdir -p "$dir"
  : > "$dir/empty"
  cp "$first" "$dir/seed"
  # The seed's first half, padded back to its length: another file of the same size.
  local size
  size=$(stat -c %s "$first")
  { head -c $((size / 2)) "$first"; head -c $((size - size / 2)) /dev/zero | tr '\0' ' '; } > "$dir/cut_alone"
  cp "$dir/cut_alone" "$dir/cut_after_seed"
  QUILLO_FUZZ_LOG=1 "$BUILD_DIR/fuzz/fuzz_$name" -runs=1 -timeout=60 "$dir/empty" "$dir/cut_alone" "$dir/seed" \
    "$dir/cut_after_seed" > "$dir/log" 2>&1 || { echo "the check's run failed, see $dir/log"; return 0; }
  if ! diff <(input_lines "$dir/log" "$dir/cut_alone") <(input_lines "$dir/log" "$dir/cut_after_seed") > "$dir/diff"; then
    echo "an input read after $first logs otherwise than alone (state kept between inputs), see $dir/diff"
  fi
}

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
  local log="$out/logs/$name.log" notes=""
  : > "$log"
  local problem
  problem=$(check_fresh "$name" "$seeds")
  [[ -n "$problem" ]] ||
    problem=$(bash scripts/fuzz_game_files.sh "$BUILD_DIR/fuzz/fuzz_$name" "$seeds" "$out/game-files/$name")
  if [[ -n "$problem" ]]; then
    echo "FAILED $name 0 $log $problem" > "$out/results/$name"
    return
  fi
  local max_len
  max_len=$(find "$seeds" -type f -printf '%s\n' | sort -n | tail -n 1)
  max_len=$(( ${max_len:-0} > 16384 ? max_len : 16384 ))
  local dict=()
  [[ -f "fuzz/dict/$name.dict" ]] && dict=(-dict="fuzz/dict/$name.dict")
  local status runs total=0 end=$((SECONDS + SECONDS_EACH)) unit alone cpu own wall
  # A timeout that is no finding leaves the rest of the time to fuzz on.
  while :; do
    status=0
    "$BUILD_DIR/fuzz/fuzz_$name" -max_total_time=$((end - SECONDS)) -timeout=$TIMEOUT -rss_limit_mb=2048 \
      -max_len="$max_len" -len_control=0 "${dict[@]}" -artifact_prefix="$ROOT/$findings/" -print_final_stats=1 \
      "$corpus" "$seeds" > "$log.run" 2>&1 || status=$?
    cat "$log.run" >> "$log"
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log.run" | tail -n 1)
    total=$((total + ${runs:-0}))
    # A sanitizer report fails the run even where it would not end the process.
    if [[ $status -eq 0 ]] && grep -qE '^==[0-9]+==ERROR|runtime error:|^SUMMARY: ' "$log.run"; then
      status=1
    fi
    [[ $status -ne 0 ]] && grep -q 'ERROR: libFuzzer: timeout' "$log.run" || break
    unit=$(sed -n 's/.*Test unit written to \(.*timeout-[0-9a-f]*\).*/\1/p' "$log.run" | tail -n 1)
    [[ -n "$unit" && -f "$unit" ]] || break
    alone=$(bash scripts/fuzz_alone.sh "$BUILD_DIR/fuzz/fuzz_$name" "$unit" $TIMEOUT "$out/alone/$name")
    if [[ "$alone" != quick\ * ]]; then
      echo "fuzz: $name: $unit is slow alone: ${alone#slow }" >> "$log"
      break
    fi
    # Quick alone: the machine was busy. No finding; the corpus keeps it if it was new.
    read -r _ cpu own wall <<< "$alone"
    echo "fuzz: $name: $unit took $cpu ms of processor time and $wall ms, $own ms of them not waiting for a processor, alone; fuzzing on" >> "$log"
    notes="$notes ${cpu}/${own}ms"
    rm -f "$unit"
    status=0
    [[ $((end - SECONDS)) -ge 1 ]] || break
  done
  rm -f "$log.run"
  if [[ $status -eq 0 ]]; then
    echo "ok $name $total $notes" > "$out/results/$name"
  else
    echo "FAILED $name $total $log" > "$out/results/$name"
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
    printf '  %-16s ok      %12s executions' "$name" "$runs"
    # log holds, for a target that passed, the times of the inputs that were slow only busy.
    [[ -n "$log" ]] && printf '; timed out on a busy machine but quick alone (ms of processor time/of wall time not waiting for a processor):%s' " $log"
    printf '\n'
  else
    failed=1
    read -r log problem <<< "$log"
    printf '  %-16s FAILED  %12s executions; see %s and %s/findings/%s/\n' "$name" "$runs" "$log" "$BUILD_DIR" "$name"
    [[ -n "$problem" ]] && echo "      $problem"
    grep -m 3 -E '==ERROR|runtime error:|SUMMARY:|ALARM|leak|slow alone:' "$log" | sed 's/^/      /' || true
  fi
done
exit $failed
