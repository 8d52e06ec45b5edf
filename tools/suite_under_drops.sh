#!/bin/sh
# Runs the whole test suite again and again while a loop drops the kernel's
# caches of names and inodes (2 written to /proc/sys/vm/drop_caches every
# 50 ms, as memory pressure would), so that a FUSE server that numbers each
# name shows names under new numbers at any moment: what a run does and says
# must not depend on it. Needs root; the build is made first.
#
#   sh tools/suite_under_drops.sh [RUNS]
#
# RUNS defaults to 20. Prints each run's result line and the tests that
# failed in it; exits 1 where any run failed.
set -eu
cd "$(dirname "$0")/.."
runs=${1:-20}
[ "$(id -u)" -eq 0 ] || { echo "suite_under_drops: needs root to drop caches" >&2; exit 77; }
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUIRMA_BUILD_TESTS=ON -DQUIRMA_BUILD_BENCHMARKS=ON > /dev/null
cmake --build build > /dev/null
( while :; do echo 2 > /proc/sys/vm/drop_caches; sleep 0.05; done ) &
dropping=$!
trap 'kill $dropping 2> /dev/null' EXIT INT TERM
failed=0
run=1
while [ "$run" -le "$runs" ]; do
  log=$(mktemp "${TMPDIR:-/tmp}/quirma-drops-XXXXXX")
  if ctest --test-dir build -j "$(nproc)" > "$log" 2>&1; then
    echo "run $run: $(grep 'tests passed' "$log")"
  else
    failed=1
    echo "run $run: $(grep 'tests passed' "$log")"
    grep -E '^[[:space:]]+[0-9]+ - ' "$log" || true
  fi
  rm -f "$log"
  run=$((run + 1))
done
exit $failed
