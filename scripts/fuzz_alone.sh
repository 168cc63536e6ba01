#!/usr/bin/env bash
# Runs one input of a fuzz target alone and says whether it is slow: the judgement of a
# timeout met while fuzzing, where a busy machine can make a quick input pass the limit.
#
#   scripts/fuzz_alone.sh TARGET FILE LIMIT [SCRATCH]
#
# TARGET is a fuzz target's program, FILE the input, LIMIT the seconds one input may take.
# Prints one line: "quick CPU_MS OWN_MS WALL_MS" when the input stays under the limit, else
# "slow WHY". The input is slow when it takes LIMIT s of processor time, or LIMIT s of its own
# time: its wall time less the time it waited for a processor (an input asleep or blocked on a
# pipe uses no processor, yet would stall the game on a quiet machine too), or when it does
# not end at all. Waiting for a processor is what a busy machine adds, so it is not counted.
# SCRATCH (default: a new temporary folder, removed afterwards) keeps the run's log.
set -euo pipefail
TARGET=${1:?usage: scripts/fuzz_alone.sh TARGET FILE LIMIT [SCRATCH]}
FILE=${2:?usage: scripts/fuzz_alone.sh TARGET FILE LIMIT [SCRATCH]}
LIMIT=${3:?usage: scripts/fuzz_alone.sh TARGET FILE LIMIT [SCRATCH]}
SCRATCH=${4:-}
if [[ -z "$SCRATCH" ]]; then
  SCRATCH=$(mktemp -d)
  trap 'rm -rf "$SCRATCH"' EXIT
fi
mkdir -p "$SCRATCH"
: > "$SCRATCH/empty"

# The empty input first pays for the target's start. A hang ends at the limit of processor
# time (with the start's share) or at libFuzzer's own limit of wall time.
( ulimit -t $((LIMIT * 2 + 10))
  QUILLO_FUZZ_CPU_TIME=1 exec "$TARGET" -runs=1 -timeout=$((LIMIT * 30)) -rss_limit_mb=2048 \
    "$SCRATCH/empty" "$FILE" ) > "$SCRATCH/log" 2>&1 || true

# "quillo fuzz: the input took C ms of processor time, W ms of wall time, Q ms of it waiting
# for a processor" (fuzz/fuzz_support.cpp), the line of FILE's run.
read -r cpu wall queued < <(awk -v input="Running: $FILE" '
  $0 == input { on = 1 }
  on && /^quillo fuzz: the input took / { print $6, $11, $16; exit }' "$SCRATCH/log") || true
if [[ -z "${cpu:-}" || -z "${wall:-}" || -z "${queued:-}" ]]; then
  echo "slow it does not end"
  exit 0
fi
own=$((wall - queued))
limit_ms=$((LIMIT * 1000))
if [[ $cpu -ge $limit_ms ]]; then
  echo "slow it takes $cpu ms of processor time"
elif [[ $own -ge $limit_ms ]]; then
  echo "slow it stalls: $wall ms of wall time, only $queued ms of it waiting for a processor"
else
  echo "quick $cpu $own $wall"
fi
