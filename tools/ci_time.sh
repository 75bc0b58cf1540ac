#!/usr/bin/env bash
# Times CI as a cold machine sees it: a fresh clone of the committed HEAD, no compiler cache,
# pinned to the given processors (two by default, the smallest machine CI may get).
#   tools/ci_time.sh [--cpus 0,1] [--example] [--keep]
#     --cpus LIST  processors to pin to (taskset list), e.g. 0-7 for eight cores
#     --example    time ./dev.sh example instead of .ci/run
#     --keep       keep the clone (its path is printed)
# Prints the wall time of each phase and of the whole run, and the size of each build tree; the
# full log is in the clone.
set -euo pipefail
cpus=0,1
what=ci
keep=0
while (($#)); do
  case "$1" in
    --cpus) cpus=${2:?}; shift 2 ;;
    --example) what=example; shift ;;
    --keep) keep=1; shift ;;
    *) echo "usage: $0 [--cpus LIST] [--example] [--keep]" >&2; exit 2 ;;
  esac
done
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
work=$(mktemp -d "${TMPDIR:-/tmp}/qv7-ci-time.XXXXXX")
((keep)) || trap 'rm -rf "$work"' EXIT
git clone -q "$repo" "$work/qv7"
cd "$work/qv7"
if [ "$what" = example ]; then
  cmd=(./dev.sh example)
else
  cmd=(bash .ci/run)
fi
echo "commit $(git rev-parse --short HEAD), processors $cpus, ${cmd[*]}"
start=$(date +%s)
status=0
CCACHE_DISABLE=1 taskset -c "$cpus" "${cmd[@]}" >"$work/log" 2>&1 || status=$?
total=$(($(date +%s) - start))
grep -E '^== [a-z-]+: [0-9]+ s$' "$work/log" | sed 's/^== //' || true
tail -n 3 "$work/log" | sed 's/^/  | /'
printf 'total: %d s (%d min %d s), exit status %d\n' "$total" $((total / 60)) $((total % 60)) "$status"
# The disk is shared: what the build trees hold once every test has run.
for tree in build build-asan; do
  if [ -d "$tree" ]; then printf 'disk: %s %s MB\n' "$tree" "$(du -sm "$tree" | cut -f1)"; fi
done
((keep)) && echo "clone and log kept in $work"
exit "$status"
