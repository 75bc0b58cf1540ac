#!/usr/bin/env bash
# Fails when the files of one layer's folder (its subfolders with it) include each other in a
# circle: a file and its header count as one unit, and a circle of units is reported whole.
# The circles still to be cut are named in tools/include_cycles.allowed, one a line as
# "layer: unit unit ...", the units by file name without folder or extension, so that a move
# inside the layer keeps its line valid; any other circle fails.
# Usage: tools/check_cycles.sh [source root]   (default: the repository holding this script)
set -euo pipefail
ROOT=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$ROOT"

LAYERS=(platform foundation channel ui gui aop_data engine aop project alternatives reports dialogs
        verification app tools)
ALLOWED=tools/include_cycles.allowed

present=()
for layer in "${LAYERS[@]}"; do [[ -d "$layer" ]] && present+=("$layer"); done
(( ${#present[@]} )) || { echo "no layer folder under $ROOT"; exit 1; }
edges=$(find "${present[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) | sort |
  while IFS= read -r file; do
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" |
      while IFS= read -r included; do
        [[ "$included" == */* && "${included%%/*}" == "${file%%/*}" ]] || continue
        echo "${file%.*} ${included%.*}"
      done
  done)

if [[ -z "$edges" ]]; then
  echo "no include inside a layer found under $ROOT"
  exit 1
fi

# Tarjan's strongly connected components; each component of two units or more is a circle.
cycles=$(awk '
  function connect(v,   i, w, member, list) {
    index_[v] = next_; low[v] = next_; next_++
    stack[++top] = v; on[v] = 1
    for (i = 1; i <= deg[v]; i++) {
      w = adj[v, i]
      if (!(w in index_)) { connect(w); if (low[w] < low[v]) low[v] = low[w] }
      else if (on[w] && index_[w] < low[v]) low[v] = index_[w]
    }
    if (low[v] == index_[v]) {
      list = ""; count = 0
      do { member = stack[top--]; on[member] = 0; list = list " " member; count++ } while (member != v)
      if (count > 1) print substr(list, 2)
    }
  }
  $1 != $2 && !(($1, $2) in seen) { seen[$1, $2] = 1; adj[$1, ++deg[$1]] = $2; node[$1] = 1; node[$2] = 1 }
  END { next_ = 0; top = 0; for (v in node) if (!(v in index_)) connect(v) }
' <<<"$edges")

declare -A allowed=()
if [[ -f "$ALLOWED" ]]; then
  while IFS= read -r line; do
    line=${line%%#*}
    [[ "$line" == *:* ]] || continue
    key="${line%%:*}:$(tr ' ' '\n' <<<"${line#*:}" | sed '/^$/d' | sort | tr '\n' ' ')"
    allowed[$key]=1
  done <"$ALLOWED"
fi

bad=0
while IFS= read -r cycle; do
  [[ -n "$cycle" ]] || continue
  units=$(tr ' ' '\n' <<<"$cycle" | sort | tr '\n' ' ')
  layer=${cycle%%/*}
  key="$layer:$(tr ' ' '\n' <<<"$units" | sed '/^$/d; s|.*/||' | sort | tr '\n' ' ')"
  if [[ -n "${allowed[$key]+x}" ]]; then
    echo "known include cycle: ${units% }"
    unset "allowed[$key]"
    continue
  fi
  echo "include cycle: ${units% }"
  bad=$((bad + 1))
done <<<"$cycles"
for key in "${!allowed[@]}"; do echo "no longer a cycle (its line may go): $key"; done

if (( bad )); then
  echo "$bad include cycle(s) inside a layer"
  exit 1
fi
echo "no new include cycle: $(wc -l <<<"$edges") includes inside layers checked"
