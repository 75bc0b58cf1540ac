#!/usr/bin/env bash
# Fails when a file of one of the engine's folders includes a header of a folder on a floor
# above its own, or when an engine file sits outside the floors. The floors, lowest first: the
# records (the crossing's output and flows, the broken-back data, the dissipators' data,
# computed in energy/), then the computations, each calling only those below it: the
# tailwater, the barrel section, the sequent depths, the profiles, the broken-back segments,
# one culvert's run, the crossing's analysis and, reading an analysed crossing, the scour and
# energy dissipators.
# A second pass lists the calls from a folder into a member that only a higher folder's sources
# define (by name: "Class::Name(" in a .cpp; a name some folder at or below the caller's, or a
# layer below the engine, also defines is taken as its own); it fails when they are more than
# the recorded count, which may only fall.
# Usage: tools/check_engine_floors.sh [--graph] [--calls-allowed N] [source root]
#                                      (default: this repository)
#   --graph prints the includes between the engine's folders, counted, and checks nothing
#           (it reads any tree, also one from before the floors).
#   --calls-allowed N  the upward calls accepted (default: the recorded count below).
set -euo pipefail

# None: the barrel section sits below the profiles and the broken-back segments that call it,
# and the culvert's run above them.
KNOWN_UPWARD_CALLS=0

graph=0
calls_allowed=$KNOWN_UPWARD_CALLS
while [[ "${1:-}" == --* ]]; do
  case "$1" in
    --graph) graph=1; shift ;;
    --calls-allowed) calls_allowed=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
ROOT=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$ROOT"

FLOORS=(records tailwater barrel comp_sequent_depth profile broken_back culvert_run crossing energy)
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

# "folder kind name" for every function a .cpp defines at the start of a line, kind m for a
# member ("Type Class::Name("), f for a free function; constructors and operators left out. The
# layers below the engine count as folder "-".
definitions() {
  local folder
  for folder in "${FLOORS[@]}" -; do
    local where=(engine/"$folder") place
    [[ "$folder" == - ]] && where=(platform foundation channel aop_data)
    for place in "${where[@]}"; do [[ -d "$place" ]] && find "$place" -name '*.cpp'; done | sort | while IFS= read -r file; do
      sed -e 's://.*$::' "$file" |
        grep -oE '^[A-Za-z_][^;(){}=]*[ *&]~?[A-Za-z_][A-Za-z0-9_]*(::~?[A-Za-z_][A-Za-z0-9_]*)*\(' |
        awk -v folder="$folder" '{
          name = $NF; sub(/\($/, "", name); sub(/^[*&]+/, "", name)
          n = split(name, part, "::"); last = part[n]
          if (last ~ /^~/ || last == "operator" || (n > 1 && last == part[n - 1])) next
          print folder, (n > 1 ? "m" : "f"), last }' || true
    done
  done | sort -u
}

# "folder file line name" for every name before a '(' in an engine file that is no
# declaration (a name right after a type, other than after return, else, case, throw or new);
# comments and strings left out.
call_sites() {
  local folder
  for folder in "${FLOORS[@]}"; do
    [[ -d engine/"$folder" ]] || continue
    find engine/"$folder" -type f \( -name '*.h' -o -name '*.cpp' \) | sort | while IFS= read -r file; do
      sed -E -e 's://.*$::' -e 's/"([^"\\]|\\.)*"/""/g' "$file" |
        awk -v folder="$folder" -v file="$file" '{
          rest = $0; seen = ""
          while (match(rest, /[A-Za-z_][A-Za-z0-9_]*(::~?[A-Za-z_][A-Za-z0-9_]*)*[ \t]*\(/)) {
            name = substr(rest, RSTART, RLENGTH); before = seen substr(rest, 1, RSTART - 1)
            seen = before name; rest = substr(rest, RSTART + RLENGTH)
            sub(/[ \t]*\($/, "", name); n = split(name, part, "::"); name = part[n]
            sub(/[ \t]+$/, "", before); sub(/[*&]+$/, "", before); sub(/[ \t]+$/, "", before)
            if (before ~ /[A-Za-z0-9_>]$/) {
              word = before; sub(/.*[^A-Za-z0-9_]/, "", word)
              if (word != "return" && word != "else" && word != "case" && word != "throw" &&
                  word != "new") continue
            }
            print folder, file, NR, name
          } }'
    done
  done
}

# "upward call: file:line (folder) -> Name (folder)" for each call into a member defined only
# above the caller's floor.
upward_calls() {
  local floors="${FLOORS[*]}"
  awk -v floors="$floors" '
    BEGIN { n = split(floors, f, " "); for (i = 1; i <= n; i++) rank[f[i]] = i; rank["-"] = 0 }
    NR == FNR {
      r = rank[$1]
      if (!($3 in lowest) || r < lowest[$3]) lowest[$3] = r
      if ($2 == "m" && (!($3 in highest) || r > highest[$3])) { highest[$3] = r; home[$3] = $1 }
      next
    }
    ($4 in highest) && lowest[$4] > rank[$1] {
      print "upward call: " $2 ":" $3 " (" $1 ") -> " $4 " (" home[$4] ")"
    }' <(definitions) <(call_sites)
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

calls=$(upward_calls)
up=0
[[ -n "$calls" ]] && up=$(wc -l <<<"$calls")
[[ -n "$calls" ]] && echo "$calls"
if (( up > calls_allowed )); then
  echo "$up upward call(s) into members defined on a higher floor, $calls_allowed accepted"
  exit 1
fi
if (( up < calls_allowed )); then
  echo "$up upward call(s), fewer than the $calls_allowed accepted: lower KNOWN_UPWARD_CALLS"
fi
echo "engine floors kept: $checked includes checked, $up upward call(s) of $calls_allowed accepted"
