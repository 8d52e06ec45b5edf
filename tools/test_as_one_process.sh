#!/bin/sh
# Runs each test executable as one process, its tests in a shuffled order and
# repeated, where CTest runs each test in a process of its own: so that no
# test passes only by what an earlier one left in the process, or fails by
# it. Each unit-test executable under build/tests runs its tests twenty
# times, e2e_tests five times (it takes minutes each time); the build is
# made first.
#
#   sh tools/test_as_one_process.sh [UNIT_REPEATS [E2E_REPEATS]]
#
# Prints each executable's result and the tests that failed in it, with the
# seed of the first shuffle, by which `--gtest_shuffle --gtest_random_seed=SEED
# --gtest_repeat=N` runs the same orders again; exits 1 where any failed.
set -eu
cd "$(dirname "$0")/.."
unit_repeats=${1:-20}
e2e_repeats=${2:-5}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUIRMA_BUILD_TESTS=ON -DQUIRMA_BUILD_BENCHMARKS=ON > /dev/null
cmake --build build > /dev/null
failed=0
log=$(mktemp "${TMPDIR:-/tmp}/quirma-one-process-XXXXXX")
trap 'rm -f "$log"' EXIT INT TERM
for test in $(find build/tests -mindepth 2 -maxdepth 2 -type f -name '*_tests' | sort); do
  repeats=$unit_repeats
  [ "$(basename "$test")" = e2e_tests ] && repeats=$e2e_repeats
  if "$test" --gtest_shuffle --gtest_repeat="$repeats" > "$log" 2>&1; then
    echo "$test: $repeats times, passed"
  else
    failed=1
    seed=$(sed -n 's/.*seed of \([0-9]*\).*/\1/p' "$log" | head -n 1)
    echo "$test: $repeats times, failed (first seed $seed):"
    grep -E '^\[  FAILED  \] [^ ]+ \(' "$log" | sed 's/ (.*//' | sort | uniq -c ||
      tail -n 5 "$log"
  fi
done
exit $failed
