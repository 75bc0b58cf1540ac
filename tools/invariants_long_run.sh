#!/bin/sh
# The invariant harness over many generated crossings (default 20000), dealt to seed shards
# that run side by side (default 4). Each shard writes a progress line per crossing to
# <output folder>/shard<i>.txt as it goes; at the end the script prints the violations by
# invariant, by kind, by cause, by class of the reviewed list and by input feature, and the
# feature coverage, and fails when a violation is accepted by no kind listed whole and by no
# class of tests/invariants/accepted_violations.txt (its cause outside every class of its kind,
# or larger than the class's bound). Every violating crossing is written as
# <output folder>/seed<N>.qv7.
# Usage: tools/invariants_long_run.sh [build folder] [crossings] [output folder] [shards]
#                                     [first seed]
# Shards 0 runs nothing and prints the tables of the shard files already in the folder. The
# seeds run from the first seed (default 1) up, dealt to the shards in turn: a first seed no
# run has used draws crossings no run has drawn.
set -eu
build=${1:-build}
count=${2:-20000}
out=${3:-$build/invariants_long_run}
shards=${4:-4}
first=${5:-1}
test -x "$build/bin/test_invariants" || { echo "build test_invariants first" >&2; exit 2; }
case $shards in '' | *[!0-9]*) echo "shards: a whole number" >&2; exit 2 ;; esac
case $first in '' | *[!0-9]* | 0) echo "first seed: a whole number from 1" >&2; exit 2 ;; esac
mkdir -p "$out"
if [ "$shards" -gt 0 ]; then rm -f "$out"/shard*.txt; fi
status=0
pids=""
shard=0
start=$(date +%s)
while [ "$shard" -lt "$shards" ]; do
  QV7_INVARIANT_CROSSINGS=$count QV7_INVARIANT_SHARDS=$shards QV7_INVARIANT_SHARD=$shard QV7_INVARIANT_OUT="$out" \
    QV7_INVARIANT_FIRST_SEED=$first \
    "$build/bin/test_invariants" --gtest_filter="Seeds/InvariantShard.*/0" \
    > "$out/shard$shard.txt" 2>&1 &
  pids="$pids $!"
  shard=$((shard + 1))
done
for p in $pids; do wait "$p" || status=1; done
seconds=$(($(date +%s) - start))
if [ "$shards" -eq 0 ]; then seconds=0; fi

# The shards' own failures (the input check refusing too many draws, a malformed list).
grep -h -B2 -A6 "Failure" "$out"/shard*.txt || true

awk -v seconds="$seconds" '
  BEGIN { FS = "\t" }
  /^crossing / {
    split($1, head, / *[|] */)
    n = split(head[1], words, " ")
    ++crossings
    total += words[3]
    if (words[3] > slowest) { slowest = words[3]; slowestSeed = words[2] }
    k = split(head[2], kinds, " ")
    bad = kinds[1] != "none"
    if (bad) ++violating
    delete seen
    for (i = 1; bad && i <= k; ++i) {
      ++byKind[kinds[i]]
      split(kinds[i], parts, "/")
      if (!(parts[1] in seen)) { seen[parts[1]] = 1; ++byInvariant[parts[1]] }
      if (!(kinds[i] in example)) example[kinds[i]] = words[2]
    }
    for (f = 2; f <= NF; ++f) {
      ++coverage[$f]
      if (bad) ++violatingWith[$f]
      for (inv in seen) ++featureInvariant[$f, inv]
    }
    next
  }
  /^refused / { ++refused; next }
  /^not-converged / { split($0, w, " "); ++notConvergedCrossings; notConvergedRows += w[3]; next }
  /^violation / {
    split($0, v, " ")
    n = split($0, part, / [|] /)
    if (part[2] ~ /^cause /) {
      # violation <seed> <kind> | cause <cause> | size <ft> ft | <observed>
      key = v[3] " " substr(part[2], 7)
      split(part[3], sz, " ")
      ++byCause[key]
      if (!(key in causeLargest) || sz[2] + 0 > causeLargest[key] + 0) { causeLargest[key] = sz[2]; causeSeed[key] = v[2] }
    }
    if (!((v[3]) in observed)) { sub(/^violation [0-9]+ [^ ]+ \| /, ""); observed[v[3]] = $0 }
    next
  }
  /^class / {
    # class <seed> <kind> <four patterns> <bound> | <size> ft | <cause>
    split($0, part, / [|] /)
    split(part[1], w, " ")
    key = w[3] " " w[4] " " w[5] " " w[6] " " w[7] " <= " w[8] " ft"
    split(part[2], sz, " ")
    ++byClass[key]
    if (!(key in classLargest) || sz[1] + 0 > classLargest[key] + 0) { classLargest[key] = sz[1]; classSeed[key] = w[2] }
    next
  }
  /^outside / { ++outsideCount; outsideLine[outsideCount] = $0; next }
  END {
    perMinute = seconds > 0 ? crossings * 60 / seconds : 0
    printf "Crossings checked: %d (%d draws refused by the input check) in %d s, %.0f per minute\n",
           crossings, refused, seconds, perMinute
    if (crossings > 0)
      printf "Time per crossing: mean %.2f s, slowest %.2f s (seed %s)\n", total / crossings, slowest, slowestSeed
    printf "Violating crossings: %d\n", violating
    printf "Flow rows shown as not converged: %d, in %d crossings\n", notConvergedRows, notConvergedCrossings
    print "\nViolations by invariant (crossings):"
    for (inv in byInvariant) printf "  %-14s %d\n", inv, byInvariant[inv] | "sort"
    close("sort")
    print "\nViolations by kind (crossings, example seed, first observed):"
    for (kind in byKind) printf "  %-48s %6d  seed %-7s %s\n", kind, byKind[kind], example[kind], observed[kind] | "sort"
    close("sort")
    print "\nViolations by input feature (crossings with the feature, violating, by invariant):"
    for (f in coverage) {
      line = sprintf("  %-100s %6d %6d ", f, coverage[f], violatingWith[f] + 0)
      for (inv in byInvariant) if ((f, inv) in featureInvariant) line = line " " inv ":" featureInvariant[f, inv]
      print line | "sort"
    }
    close("sort")
    print "\nViolations by cause (kind, flow types, exit loss, outlet control, feature: crossings, largest ft, its seed):"
    for (key in byCause) printf "  %-72s %6d %9.3f  seed %s\n", key, byCause[key], causeLargest[key], causeSeed[key] | "sort"
    close("sort")
    print "\nViolations by class of the reviewed list (crossings, largest ft, its seed):"
    for (key in byClass) printf "  %-90s %6d %9.3f  seed %s\n", key, byClass[key], classLargest[key], classSeed[key] | "sort"
    close("sort")
    print "\nViolations outside every kind and class of the reviewed list:"
    for (i = 1; i <= outsideCount; ++i) print "  " outsideLine[i]
    if (!outsideCount) print "  none"
    exit outsideCount > 0
  }
' "$out"/shard*.txt || status=1
echo "Progress lines: $out/shard*.txt; violating crossings: $out/seed*.qv7"
exit $status
