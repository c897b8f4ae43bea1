#!/usr/bin/env bash
# CTest check of scripts/run's file hosts on a new data folder: the boot takes both data
# files from the data-file host (already current: the checksum records only, no body) and
# syncs the sample asset set from the asset host.  Usage: downloads_check.sh ROOT BUILD WORK
set -uo pipefail
root=$1 build=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
run() {
  SKIP_BUILD=1 BUILD_DIR="$build" ASAN_OPTIONS=detect_leaks=0 \
    "$root/scripts/run" --frames 900 --data-dir "$work/data" 2>&1
}
out=$(run)
status=$?
fail() { echo "downloads_check: $1"; echo "$out"; exit 1; }
[[ $status -eq 0 ]] || fail "exit $status"
for f in masterdb_live_v1.db localize_live_v1.db; do
  grep -q "GET /files/vastrel/$f.checksum 200" <<<"$out" || fail "no checksum request for $f"
  ! grep -q "GET /files/vastrel/$f 200" <<<"$out" || fail "$f was transferred although current"
done
grep -q "asset sync: complete, 3 bundles in __LATEST" <<<"$out" || fail "no completed asset sync"
grep -q "GET /assets/bundle/common 200" <<<"$out" || fail "the bundles were not fetched"
out=$(run)
grep -q "asset sync: complete, 3 bundles in __LATEST" <<<"$out" || fail "second start: no sync"
! grep -q "GET /assets/bundle/common 200" <<<"$out" || fail "second start fetched a current bundle"
echo "downloads_check: ok"
