#!/bin/sh
# The invariant harness over many generated crossings (default 20000), its four seed shards
# side by side. Prints each shard's coverage and violation tables and writes every violating
# crossing as a project file into the output folder.
# Usage: tools/invariants_long_run.sh [build folder] [crossings] [output folder]
set -eu
build=${1:-build}
count=${2:-20000}
out=${3:-$build/invariants_long_run}
test -x "$build/bin/test_invariants" || { echo "build test_invariants first" >&2; exit 2; }
mkdir -p "$out"
status=0
pids=""
for shard in 0 1 2 3; do
  QV7_INVARIANT_CROSSINGS=$count QV7_INVARIANT_OUT="$out" \
    "$build/bin/test_invariants" --gtest_filter="Seeds/InvariantShard.*/$shard" \
    > "$out/shard$shard.txt" 2>&1 &
  pids="$pids $!"
done
for p in $pids; do wait "$p" || status=1; done
cat "$out"/shard*.txt
echo "Violating crossings: $out/seed*.qv7"
exit $status
