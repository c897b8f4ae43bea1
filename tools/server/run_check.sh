#!/usr/bin/env bash
# CTest check of scripts/run on a new data folder: the service starts and logs its
# address, the game opens the debug request scene and sends through it, and the service
# is stopped with the game.  Usage: run_check.sh ROOT BUILD_DIR WORK_DIR
set -uo pipefail
root=$1 build=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
cat > "$work/steps.txt" <<'STEPS'
wait-scene ApiTest 60
wait 1
tap btn_request
wait 60
quit
STEPS
out=$(SKIP_BUILD=1 BUILD_DIR="$build" ASAN_OPTIONS=detect_leaks=0 \
      "$root/scripts/run" --scene ApiTest --script "$work/steps.txt" --data-dir "$work/data" 2>&1)
status=$?
fail() { echo "run_check: $1"; echo "$out"; exit 1; }
[[ $status -eq 0 ]] || fail "exit $status"
line=$(grep -m1 'scripts/run: brevik-server at http://127.0.0.1:' <<<"$out") || fail "no service address"
pid=$(sed -n 's/.*(pid \([0-9]*\)).*/\1/p' <<<"$line")
[[ -n "$pid" ]] || fail "no service pid"
! kill -0 "$pid" 2>/dev/null || fail "the service $pid outlived the game"
[[ -f "$work/data/server/coupons.json" ]] || fail "no service data folder"
grep -q 'POST /api/test 200' <<<"$out" || fail "the scene's request did not reach the service"
! grep -q "no template Scene/ApiTest" <<<"$out" || fail "the scene's template did not load"
echo "run_check: ok"
