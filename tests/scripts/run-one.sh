#!/usr/bin/env bash
# Plays one committed script on a new data folder, as a player's first start:
#   run-one.sh BREVIK SCRIPT
# A line "# args: ..." in the script adds arguments to brevik (a seed, a backend to seed).
set -euo pipefail
exe=$1
script=$2
dir=$(mktemp -d "${TMPDIR:-/tmp}/brevik-script.XXXXXX")
trap 'rm -rf "$dir"' EXIT
read -r -a extra <<<"$(sed -n 's/^# args: //p' "$script" | head -n 1)"
"$exe" --fast --script "$script" --data-dir "$dir/data" "${extra[@]}"
