#!/usr/bin/env bash
# Plays one committed script on a new data folder, as a player's first start:
#   run-one.sh BREVIK SCRIPT
# A line "# args: ..." in the script adds arguments to brevik (a seed, a backend to seed).
# A folder beside the script named after it with ".seed" (pvp_match.seed) is copied into the
# data folder first: a save, a backend tree, the operator's remote configuration.
set -euo pipefail
exe=$1
script=$2
dir=$(mktemp -d "${TMPDIR:-/tmp}/brevik-script.XXXXXX")
trap 'rm -rf "$dir"' EXIT
seed="${script%.txt}.seed"
if [ -d "$seed" ]; then
  mkdir -p "$dir/data"
  cp -R "$seed/." "$dir/data/"
fi
read -r -a extra <<<"$(sed -n 's/^# args: //p' "$script" | head -n 1)"
"$exe" --fast --script "$script" --data-dir "$dir/data" "${extra[@]}"
