#!/usr/bin/env bash
# Runs the batch modes of two builds on the bundled projects and the one-pipe fixture and
# compares every file they write, byte for byte. A speed or layout change must leave them
# all alike.
#   tools/compare_outputs.sh <build-before> <build-after> [--no-grids] [--cpu N]
# Exit 0 when everything is identical; 1 with the differing files listed otherwise.
set -uo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 <build-before> <build-after> [--no-grids] [--cpu N]" >&2
  exit 2
fi
before=$(realpath "$1")
after=$(realpath "$2")
shift 2
grids=1
pin=()
while [ $# -gt 0 ]; do
  case "$1" in
    --no-grids) grids=0 ;;
    --cpu) pin=(taskset -c "$2"); shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name:project:extra arguments of the grid run (the two-crossing grid at its default steps
# takes many minutes, so it is compared at 1 ft steps)
projects=(
  "one_pipe:bench/data/one_pipe.qv7:"
  "two_crossings:examples/open_run_save/two_crossings.qv7:HWINC 1 TWINC 1"
  "aop_crossings:examples/aop/aop_crossings.qv7:HWINC 2 TWINC 2"
)

run_side() {
  local build=$1 out=$2
  local qv7="$build/bin/qv7"
  mkdir -p "$out"
  for entry in "${projects[@]}"; do
    IFS=: read -r name project gridArgs <<<"$entry"
    for mode in openrunsave buildflowtwtable buildhwtwtable; do
      [ "$mode" = buildhwtwtable ] && [ $grids = 0 ] && continue
      local dir="$out/$name/$mode"
      mkdir -p "$dir"
      cp "$source_dir/$project" "$dir/"
      local args=()
      [ "$mode" = buildhwtwtable ] && [ -n "$gridArgs" ] && read -r -a args <<<"$gridArgs"
      # Settings go before the project's name.
      (cd "$dir" && "${pin[@]}" "$qv7" "-$mode" "${args[@]}" "$(basename "$project")" \
         >stdout.txt 2>stderr.txt; echo "exit $?" >exit.txt)
    done
  done
  mkdir -p "$out/launch_tests"
  (cd "$out/launch_tests" && "${pin[@]}" "$qv7" -launch_tests 2 >stdout.txt 2>stderr.txt; echo "exit $?" >exit.txt)
  mkdir -p "$out/case_dump"
  for list in culvert analysis; do
    for n in $(seq 1 200); do
      "${pin[@]}" "$build/bin/case_dump" "$list" "$n" >"$out/case_dump/$list-$n.txt" 2>/dev/null
      if [ $? -eq 2 ]; then rm -f "$out/case_dump/$list-$n.txt"; break; fi
    done
  done
}

run_side "$before" "$work/before" &
run_side "$after" "$work/after" &
wait

# A mode that failed on both sides would compare equal without showing anything. (The
# verification suites' exit status counts their known deviations; the diff compares it.)
failed=$(grep -L '^exit 0$' $(find "$work/after" -path '*/launch_tests' -prune -o -name exit.txt -print))
if [ -n "$failed" ]; then
  echo "runs that did not succeed:" $failed
  exit 1
fi
# Paths and times printed by the runs differ between the two sides by nature.
find "$work" -name 'stderr.txt' -delete
if diff -rq "$work/before" "$work/after"; then
  echo "identical: $(find "$work/after" -type f | wc -l) files"
  exit 0
fi
exit 1
