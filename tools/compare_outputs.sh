#!/usr/bin/env bash
# Runs the batch modes of two builds on the bundled projects and the one-pipe fixture and
# compares every file they write, byte for byte, except the flows of the head-tailwater
# grids: a grid's headwaters and tailwaters must be alike, and its flows, like the host
# link's answers, are held to the accuracy rule instead (the culverts' and the roadway's
# flows at the asked headwater give each answer back within 0.1 %, and the whole analysis at
# the answer lands within the band of its own balance; host_answer_check of the after build),
# with the largest change of a flow against the before build shown.
#   tools/compare_outputs.sh <build-before> <build-after> [--no-grids] [--cpu N]
# Exit 0 when everything compared is identical and every answer holds; 1 with the differing
# files or the answers that miss listed otherwise.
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

# Without its dump tool a side would compare 400 empty dumps as alike.
for build in "$before" "$after"; do
  if [ ! -x "$build/bin/case_dump" ] || [ ! -x "$build/bin/qv7" ]; then
    echo "$build/bin has no qv7 or case_dump: build the targets qv7 and case_dump first" >&2
    exit 2
  fi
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

status=0
check="$after/bin/host_answer_check"
if [ ! -x "$check" ]; then
  echo "$check is not built" >&2
  exit 2
fi
grid_files=0
for entry in "${projects[@]}"; do
  IFS=: read -r name project gridArgs <<<"$entry"
  echo "host answers of $name:"
  "${pin[@]}" "$check" requests "$source_dir/$project" || status=1
  [ $grids = 0 ] && continue
  b="$work/before/$name/buildhwtwtable"
  a="$work/after/$name/buildhwtwtable"
  echo "grids of $name:"
  (cd "$a" && "${pin[@]}" "$check" grids "$(basename "$project")" .) || status=1
  for grid in "$a"/*-*-*-*-*.txt; do
    [ -e "$grid" ] || continue
    other="$b/$(basename "$grid")"
    grid_files=$((grid_files + 2))
    if [ ! -f "$other" ]; then
      echo "only in after: $grid"
      status=1
      continue
    fi
    # The layout (the headwater line and the tailwater column) byte for byte.
    if ! cmp -s <(head -n 1 "$other"; cut -f 1 "$other") <(head -n 1 "$grid"; cut -f 1 "$grid"); then
      echo "grid layouts differ: $(basename "$grid")"
      status=1
      continue
    fi
    # The largest change of a flow, in cfs (or cms) and as a share of the larger one.
    awk -F'\t' -v name="$(basename "$grid")" '
      NR == FNR { before[FNR] = $0; next }
      FNR > 1 {
        n = split(before[FNR], x, "\t")
        if (n != NF) { printf "  %s: row %d has %d cells before, %d after\n", name, FNR, n, NF; bad = 1 }
        for (k = 2; k <= NF && k <= n; ++k) {
          p = x[k] + 0; q = $k + 0
          d = p > q ? p - q : q - p
          m = p > q ? p : q
          if (d > largest) { largest = d; at = "TW " $1 " column " k - 1 ": " x[k] " to " $k }
          if (m > 0 && d / m > share) { share = d / m; shareAt = "TW " $1 " column " k - 1 ": " x[k] " to " $k }
          if (d > 0) ++changed
          ++cells
        }
      }
      END {
        printf "  %s: %d of %d cells changed; largest by %.6g (%s); largest share %.3f %% (%s)\n",
               name, changed, cells, largest, at, 100 * share, shareAt
        exit bad
      }' "$other" "$grid" || status=1
    rm -f "$grid" "$other"
  done
done
for side in before after; do
  find "$work/$side" -path '*/buildhwtwtable/*' -name '*-*-*-*-*.txt' -print | grep -q . && {
    echo "grids only in $side:" $(find "$work/$side" -path '*/buildhwtwtable/*' -name '*-*-*-*-*.txt')
    status=1
  }
done
if diff -rq "$work/before" "$work/after"; then
  echo "identical: $(find "$work/after" -type f | wc -l) files, and $grid_files grid files of one layout"
else
  status=1
fi
exit $status
