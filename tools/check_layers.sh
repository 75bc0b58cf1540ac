#!/usr/bin/env bash
# Fails when a production file includes a header of a layer above its own. The order is the
# layer table of the design notes, lowest first; gui/ stands beside the layers above ui/, so
# only app/ and tools/ may include it. Tests, benchmarks and examples may include anything.
# Usage: tools/check_layers.sh [source root]   (default: the repository holding this script)
set -euo pipefail
ROOT=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$ROOT"

LAYERS=(platform foundation channel ui gui aop_data engine aop project alternatives reports dialogs
        verification app tools)
declare -A RANK
for i in "${!LAYERS[@]}"; do RANK[${LAYERS[$i]}]=$i; done

bad=0
checked=0
while IFS= read -r file; do
  from=${file%%/*}
  [[ -n "${RANK[$from]+x}" ]] || continue
  while IFS= read -r included; do
    to=${included%%/*}
    [[ "$included" == */* && -n "${RANK[$to]+x}" ]] || continue
    checked=$((checked + 1))
    [[ "$to" == "$from" ]] && continue
    upward=0
    if [[ "$to" == gui ]]; then
      [[ "$from" == app || "$from" == tools ]] || upward=1
    elif (( RANK[$to] > RANK[$from] )); then
      upward=1
    fi
    (( upward )) || continue
    echo "upward include: $file ($from) -> $included ($to)"
    bad=$((bad + 1))
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find "${LAYERS[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)

if (( checked == 0 )); then
  echo "no include of a layer's header found under $ROOT"
  exit 1
fi
if (( bad )); then
  echo "$bad include(s) against the layer order ${LAYERS[*]}"
  exit 1
fi
echo "layer order kept: $checked includes checked"
