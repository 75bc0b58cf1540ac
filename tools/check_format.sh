#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what clang-format makes of it with the tree's
# .clang-format, and names each such file. Format one with `clang-format -i FILE`.
# Usage: tools/check_format.sh [source root]   (default: the repository holding this script)
set -euo pipefail
ROOT=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$ROOT"

# The style was fixed with version 14; another version may break some lines otherwise.
FORMAT=$(command -v clang-format-14 || command -v clang-format || true)
[[ -n "$FORMAT" ]] || { echo "clang-format is not installed (./dev.sh installs it)"; exit 2; }
[[ -f .clang-format ]] || { echo "no .clang-format under $ROOT"; exit 2; }

# The tracked files of a checkout; any other tree (a source copy, a test's tree) by its files.
if [[ "$(git rev-parse --show-toplevel 2>/dev/null)" == "$(pwd -P)" ]]; then
  list() { git ls-files -z -- '*.cpp' '*.h'; }
else
  list() { find . -type f \( -name '*.cpp' -o -name '*.h' \) -not -path './build*' -print0; }
fi

# One clang-format per batch of files, side by side; each names the files it would change.
out=$(list | xargs -0 -r -n 40 -P "$(nproc)" "$FORMAT" --style=file --dry-run 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
count=$(list | tr -cd '\0' | wc -c)
if [[ -n "$out" ]]; then
  echo "not formatted as .clang-format asks (clang-format -i FILE):"
  sed 's/^/  /' <<<"$out"
  exit 1
fi
echo "formatted: $count C++ files checked"
