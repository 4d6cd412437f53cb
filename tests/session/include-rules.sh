#!/usr/bin/env bash
# The include rules of the source folders:
# - a folder includes only folders below it, in the order of LAYERS;
# - only the session, the schema itself and the tools include the wire schema
#   (generated messages, trade frames, message ids, and the session's own
#   wire headers under session/wire/);
# - only the session and the transport include link/.
# Tests, benchmarks and fuzz targets may include anything.
# Prints every broken rule as "file: include (why)" and fails when there is one.
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"

# Lowest first: a folder may include its own headers and those of the folders before it.
LAYERS=(platform/base link trade platform/gfx platform/dui skin session seams storeviews
        Zelkova charts dialogs pages account shell tools)
# The folder that owns each include prefix ("session/ClientComm.h" -> session).
declare -A OWNER=([base]=platform/base [link]=link [gfx]=platform/gfx [dui]=platform/dui
                  [skin]=skin [session]=session [toolkit]=seams [storeviews]=storeviews
                  [zelkova]=Zelkova [charts]=charts [dialogs]=dialogs [pages]=pages
                  [account]=account [shell]=shell [exchange_sim]=tools)
WIRE_ALLOWED="^(trade|session|tools)$"
LINK_ALLOWED="^(link|session|tools)$"

declare -A RANK
for i in "${!LAYERS[@]}"; do RANK[${LAYERS[$i]}]=$i; done

broken=0
report() {
  echo "$1: $2 ($3)"
  broken=$((broken + 1))
}

for layer in "${LAYERS[@]}"; do
  [ -d "$layer" ] || continue
  while IFS=: read -r file _ line; do
    [[ "$line" =~ \#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
    target=${BASH_REMATCH[1]}
    base=${target##*/}
    if [[ "$base" == *.pb.h || "$base" == TradeFrame.h || "$base" == TradeMsgId.h || "$base" == RequiredFields.h ||
          "$target" == session/wire/* ]]; then
      [[ "$layer" =~ $WIRE_ALLOWED ]] || report "$file" "$target" "the wire schema belongs to the session"
      continue
    fi
    prefix=${target%%/*}
    [ "$prefix" != "$target" ] || continue
    owner=${OWNER[$prefix]:-}
    [ -n "$owner" ] || continue
    if [ "$owner" = link ] && ! [[ "$layer" =~ $LINK_ALLOWED ]]; then
      report "$file" "$target" "only the session reaches the transport"
    elif [ "${RANK[$owner]}" -gt "${RANK[$layer]}" ]; then
      report "$file" "$target" "$owner is above $layer"
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$layer" --include='*.h' --include='*.cpp' --include='*.hpp' --include='*.y' || true)
done

if [ "$broken" -gt 0 ]; then
  echo "$broken include(s) break the folder rules"
  exit 1
fi
echo "include rules hold"
