#!/bin/sh
# What replacing the inputs costs: `-overwrite` and `-overwrite -nobackup`
# against a plain run that writes each output beside its input, over a
# directory of .java files (the Debian corpus of tools/fetch_corpus.sh, say).
#
#   sh tools/bench_overwrite.sh [--binary PATH] [--base PATH] [--runs N] [--rules none|ruz] DIRECTORY
#
# Each round runs the three modes one after another, each on a fresh copy of
# DIRECTORY made beside a scratch directory under $TMPDIR (or /tmp, which
# should be on the disk to be measured, not a tmpfs). The copy is written to
# the disk (`sync`) before the clock starts, so that a run that waits for the
# disk does not wait for the copy too. Prints each run's wall-clock time, then
# the median of the N rounds (default 5) of each mode, the fastest and the
# slowest plain run (how far apart they are, against the median, shows how
# much the disk and the machine let runs vary), and the ratios of the two
# -overwrite modes to the plain run. Default rules: ruz (the shipped
# ruz.cfg); default binary: build/quirma, built first. With --base, another
# build (say, one of main) runs the same three modes in the same rounds, and
# its ratios are printed too.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)

binary=
base=
runs=5
rules=ruz
while [ $# -gt 0 ]; do
  case $1 in
    --binary) binary=$2; shift 2 ;;
    --base) base=$(realpath -e "$2"); shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --rules) rules=$2; shift 2 ;;
    -*) echo "unknown option '$1'" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || { echo "usage: $0 [--binary PATH] [--base PATH] [--runs N] [--rules none|ruz] DIRECTORY" >&2; exit 2; }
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
echo "binary: $binary${base:+, base: $base}, rules: $rules, $runs rounds"

# timeRun BINARY MODE OPTIONS...: one run on a fresh copy; appends the
# seconds to $work/MODE.times.
timeRun() {
  program=$1
  mode=$2
  shift 2
  rm -rf "$work/tree"
  cp -R "$source" "$work/tree"
  sync
  start=$(date +%s%N)
  status=0
  (cd "$work/tree" && "$program" -cfg="$work/rules.cfg" -quiet "$@" . > /dev/null 2>&1) ||
    status=$?
  end=$(date +%s%N)
  case $status in 0 | 2) ;; *) echo "$mode: exit status $status" >&2; exit 1 ;; esac
  seconds=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", (e - s) / 1e9 }')
  echo "$seconds" >> "$work/$mode.times"
  printf '  %-15s %ss\n' "$mode" "$seconds"
}

# The three modes of one build, one after another.
timeModes() {
  timeRun "$1" "${2}plain"
  timeRun "$1" "${2}overwrite" -overwrite
  timeRun "$1" "${2}nobackup" -overwrite -nobackup
}

round=1
while [ "$round" -le "$runs" ]; do
  echo "round $round"
  timeModes "$binary" ""
  [ -z "$base" ] || timeModes "$base" base-
  round=$((round + 1))
done
rm -rf "$work/tree"

median() { sort -n "$work/$1.times" | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
fastest() { sort -n "$work/$1.times" | head -n 1; }
slowest() { sort -n "$work/$1.times" | tail -n 1; }
# ratios LABEL PREFIX: the medians, the spread of the plain runs and the
# ratios of one build's modes.
ratios() {
  awk -v label="$1" -v p="$(median "${2}plain")" -v o="$(median "${2}overwrite")" \
      -v n="$(median "${2}nobackup")" -v lo="$(fastest "${2}plain")" -v hi="$(slowest "${2}plain")" 'BEGIN {
    printf "%s median: plain %.3fs, -overwrite %.3fs, -overwrite -nobackup %.3fs\n", label, p, o, n
    printf "%s plain runs: %.3fs to %.3fs (%.0f%% of the median apart)\n", label, lo, hi, (hi - lo) / p * 100
    printf "%s ratio to plain: -overwrite %.2f, -overwrite -nobackup %.2f\n", label, o / p, n / p
  }'
}
ratios binary ""
[ -z "$base" ] || ratios base base-
