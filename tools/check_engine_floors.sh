#!/usr/bin/env bash
# Fails when a file of one of the engine's folders includes a header of a folder on a floor
# above its own, or when an engine file sits outside the floors. The floors, lowest first: the
# records (data of the crossing, its output, its culverts, the broken-back and dissipator data),
# then the computations, each calling only those below it, and the crossing's analysis on top.
# Usage: tools/check_engine_floors.sh [--graph] [source root]   (default: this repository)
#   --graph prints the includes between the engine's folders, counted, and checks nothing
#           (it reads any tree, also one from before the floors).
set -euo pipefail
graph=0
if [[ "${1:-}" == --graph ]]; then graph=1; shift; fi
ROOT=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$ROOT"

FLOORS=(records comp_sequent_depth tailwater profile broken_back barrel energy crossing)
declare -A RANK
for i in "${!FLOORS[@]}"; do RANK[${FLOORS[$i]}]=$i; done

[[ -d engine ]] || { echo "no engine folder under $ROOT"; exit 1; }

# "from-folder to-folder file included" for every include of an engine header by an engine file;
# a file directly in engine/ counts as folder "-".
includes() {
  find engine -type f \( -name '*.h' -o -name '*.cpp' \) | sort | while IFS= read -r file; do
    local rest=${file#engine/} from=-
    [[ "$rest" == */* ]] && from=${rest%%/*}
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"engine\/\([^"]*\)".*/\1/p' "$file" |
      while IFS= read -r included; do
        local to=-
        [[ "$included" == */* ]] && to=${included%%/*}
        echo "$from $to $file engine/$included"
      done
  done
}

if (( graph )); then
  includes | awk '$1 != $2 { print $1 " -> " $2 }' | sort | uniq -c
  exit 0
fi

bad=0
checked=0
while IFS= read -r file; do
  rest=${file#engine/}
  folder=${rest%%/*}
  if [[ "$rest" != */* || -z "${RANK[$folder]+x}" ]]; then
    echo "outside the floors: $file (the floors are ${FLOORS[*]})"
    bad=$((bad + 1))
  fi
done < <(find engine -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

while read -r from to file included; do
  checked=$((checked + 1))
  [[ "$from" == "$to" ]] && continue
  if [[ -z "${RANK[$to]+x}" ]]; then
    echo "include outside the floors: $file -> $included"
    bad=$((bad + 1))
  elif [[ -n "${RANK[$from]+x}" ]] && (( RANK[$to] > RANK[$from] )); then
    echo "upward include: $file ($from) -> $included ($to)"
    bad=$((bad + 1))
  fi
done < <(includes)

if (( checked == 0 )); then
  echo "no include of an engine header found under $ROOT/engine"
  exit 1
fi
if (( bad )); then
  echo "$bad include(s) or file(s) against the engine's floors ${FLOORS[*]}"
  exit 1
fi
echo "engine floors kept: $checked includes checked"
