#!/bin/sh
# What replacing the inputs costs: `-overwrite` and `-overwrite -nobackup`
# against a plain run that writes each output beside its input, over a
# directory of .java files (the Debian corpus of tools/fetch_corpus.sh, say).
#
#   sh tools/bench_overwrite.sh [--binary PATH] [--runs N] [--rules none|ruz] DIRECTORY
#
# Each round runs the three modes one after another, each on a fresh copy of
# DIRECTORY made beside a scratch directory under $TMPDIR (or /tmp, which
# should be on the disk to be measured, not a tmpfs). The copy is written to
# the disk (`sync`) before the clock starts, so that a run that waits for the
# disk does not wait for the copy too. Prints each run's wall-clock time, then
# the median of the N rounds (default 5) of each mode and the ratios of the
# two -overwrite modes to the plain run. Default rules: ruz (the shipped
# ruz.cfg); default binary: build/quirma, built first.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)

binary=
runs=5
rules=ruz
while [ $# -gt 0 ]; do
  case $1 in
    --binary) binary=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --rules) rules=$2; shift 2 ;;
    -*) echo "unknown option '$1'" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || { echo "usage: $0 [--binary PATH] [--runs N] [--rules none|ruz] DIRECTORY" >&2; exit 2; }
source=$(realpath -e "$1")
if [ -z "$binary" ]; then
  (cd "$root" && cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
     cmake --build build --target quirma >/dev/null)
  binary=$root/build/quirma
fi
binary=$(realpath -e "$binary")

work=$(mktemp -d "${TMPDIR:-/tmp}/quirma-overwrite-XXXXXX")
trap 'rm -rf "$work"' EXIT
case $rules in
  none) : > "$work/rules.cfg" ;;
  ruz) cp "$root/ruz.cfg" "$work/rules.cfg" ;;
  *) echo "unknown rules '$rules' (none or ruz)" >&2; exit 2 ;;
esac
echo "corpus: $source ($(find "$source" -name '*.java' -type f | wc -l) .java files)"
echo "binary: $binary, rules: $rules, $runs rounds"

# timeRun MODE OPTIONS...: one run on a fresh copy; appends the seconds to
# $work/MODE.times.
timeRun() {
  mode=$1
  shift
  rm -rf "$work/tree"
  cp -R "$source" "$work/tree"
  sync
  start=$(date +%s%N)
  status=0
  (cd "$work/tree" && "$binary" -cfg="$work/rules.cfg" -quiet "$@" . > /dev/null 2>&1) ||
    status=$?
  end=$(date +%s%N)
  case $status in 0 | 2) ;; *) echo "$mode: exit status $status" >&2; exit 1 ;; esac
  seconds=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", (e - s) / 1e9 }')
  echo "$seconds" >> "$work/$mode.times"
  printf '  %-10s %ss\n' "$mode" "$seconds"
}

round=1
while [ "$round" -le "$runs" ]; do
  echo "round $round"
  timeRun plain
  timeRun overwrite -overwrite
  timeRun nobackup -overwrite -nobackup
  round=$((round + 1))
done
rm -rf "$work/tree"

median() { sort -n "$work/$1.times" | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
plain=$(median plain)
overwrite=$(median overwrite)
nobackup=$(median nobackup)
awk -v p="$plain" -v o="$overwrite" -v n="$nobackup" 'BEGIN {
  printf "median: plain %.3fs, -overwrite %.3fs, -overwrite -nobackup %.3fs\n", p, o, n
  printf "ratio to plain: -overwrite %.2f, -overwrite -nobackup %.2f\n", o / p, n / p
}'
