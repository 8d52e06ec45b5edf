#!/bin/bash
# What comparing names by their spelling costs where inode numbers may not
# tell two names of one file apart: `-overwrite` over N inputs named beyond
# ASCII (É0001.java, ...) and over N named in ASCII (A0001.java, ...) on a
# FUSE mount of the test file system (build/tests/e2e/quirma_lowerfs, which
# folds names as exFAT does).
#
#   bash tools/bench_spelling.sh [--binary PATH] [--base PATH]... [--base-beyond]
#                                [--files N] [--runs N]
#
# Mounting needs root and /dev/fuse; elsewhere the script says why and stops
# (status 77). Each round runs every build over a fresh copy of each set of
# inputs, the copy made beside the mount's backing directory under $TMPDIR
# (or /tmp), and takes the CPU time of the program (user and system, of all
# its threads, from bash's `times`). Prints each run's CPU time, then per
# build the median of the N rounds (default 5) for each set, and the ratios:
# beyond ASCII against ASCII for the build (binary: build/quirma, built
# first), and the build against each base (--base, say a build of an older
# commit) for ASCII names. A base is run over the names beyond ASCII too
# only with --base-beyond, since a base that meets every such name with
# every other may take minutes for 2,000 of them. N defaults to 2000.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)

binary=
bases=()
baseBeyond=0
files=2000
runs=5
while [ $# -gt 0 ]; do
  case $1 in
    --binary) binary=$2; shift 2 ;;
    --base) bases+=("$(realpath -e "$2")"); shift 2 ;;
    --base-beyond) baseBeyond=1; shift ;;
    --files) files=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    *) echo "usage: $0 [--binary PATH] [--base PATH]... [--base-beyond] [--files N] [--runs N]" >&2; exit 2 ;;
  esac
done
[ "$(id -u)" -eq 0 ] || { echo "bench_spelling: skipped: mounting the test file system needs root" >&2; exit 77; }
[ -c /dev/fuse ] || { echo "bench_spelling: skipped: no /dev/fuse here" >&2; exit 77; }
(cd "$root" && cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIRMA_BUILD_TESTS=ON > /dev/null &&
   cmake --build build --target quirma_lowerfs $([ -n "$binary" ] || echo quirma) > /dev/null)
lowerfs=$root/build/tests/e2e/quirma_lowerfs
[ -x "$lowerfs" ] || { echo "bench_spelling: skipped: no $lowerfs (needs libfuse3-dev)" >&2; exit 77; }
binary=$(realpath -e "${binary:-$root/build/quirma}")

work=$(mktemp -d "${TMPDIR:-/tmp}/quirma-spelling-XXXXXX")
mounted=0
cleanUp() {
  if [ "$mounted" -eq 1 ]; then umount "$work/mnt" 2> /dev/null || umount -l "$work/mnt"; fi
  rm -rf "$work"
}
trap cleanUp EXIT
mkdir "$work/backing" "$work/mnt" "$work/ascii" "$work/beyond"
cp "$root/ruz.cfg" "$work/rules.cfg"
# The test file system serves in the background once mounted.
"$lowerfs" "$work/backing" "$work/mnt" ||
  { echo "bench_spelling: skipped: the test file system could not be mounted" >&2; exit 77; }
mounted=1
[ "$(stat -f -c %T "$work/mnt")" != "$(stat -f -c %T "$work")" ] ||
  { echo "bench_spelling: skipped: the test file system is not mounted" >&2; exit 77; }

i=1
while [ "$i" -le "$files" ]; do
  number=$(printf '%04d' "$i")
  printf 'class A%s {\nint x;\n  void f() { x = %s; }\n}\n' "$number" "$i" > "$work/ascii/A$number.java"
  cp "$work/ascii/A$number.java" "$work/beyond/É$number.java"
  i=$((i + 1))
done
echo "$files inputs a set, $runs rounds; binary: $binary${bases[*]:+, bases: ${bases[*]}}"

# timeRun BINARY LABEL SET: one run over a fresh copy of the set on the
# mount; appends the CPU seconds to $work/LABEL-SET.times.
timeRun() {
  rm -rf "$work/mnt/tree"
  cp -R "$work/$3" "$work/mnt/tree"
  local measured
  measured=$(cd "$work/mnt/tree" && {
    "$1" -cfg="$work/rules.cfg" -quiet -overwrite . > /dev/null 2>&1 && status=0 || status=$?
    echo "$status"
    times
  })
  local status=${measured%%$'\n'*}
  case $status in 0) ;; *) echo "$2 $3: exit status $status" >&2; exit 1 ;; esac
  # The second line of `times`: the children's user and system time, as
  # "0m1.234s 0m0.567s".
  local seconds
  seconds=$(printf '%s\n' "$measured" | sed -n 3p |
    awk '{ n = 0; for (f = 1; f <= 2; f++) { split($f, t, /[ms]/); n += t[1] * 60 + t[2] } printf "%.3f", n }')
  echo "$seconds" >> "$work/$2-$3.times"
  printf '  %-10s %-7s %ss\n' "$2" "$3" "$seconds"
}

round=1
while [ "$round" -le "$runs" ]; do
  echo "round $round"
  timeRun "$binary" binary ascii
  timeRun "$binary" binary beyond
  b=1
  for base in "${bases[@]}"; do
    timeRun "$base" "base$b" ascii
    [ "$baseBeyond" -eq 0 ] || timeRun "$base" "base$b" beyond
    b=$((b + 1))
  done
  round=$((round + 1))
done

median() { sort -n "$work/$1.times" | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ascii=$(median binary-ascii)
beyond=$(median binary-beyond)
awk -v a="$ascii" -v b="$beyond" 'BEGIN {
  printf "binary median CPU: ASCII %.3fs, beyond ASCII %.3fs; beyond ASCII / ASCII %.2f (target <= 1.2)\n", a, b, b / a
}'
b=1
for base in "${bases[@]}"; do
  baseAscii=$(median "base$b-ascii")
  awk -v n="$b" -v path="$base" -v a="$baseAscii" -v own="$ascii" 'BEGIN {
    printf "base%d (%s) median CPU: ASCII %.3fs; binary / base%d for ASCII names %.2f (target <= 1.1)\n", n, path, a, n, own / a
  }'
  if [ "$baseBeyond" -eq 1 ]; then
    awk -v n="$b" -v b="$(median "base$b-beyond")" -v own="$beyond" 'BEGIN {
      printf "base%d median CPU beyond ASCII %.3fs; binary / base%d beyond ASCII %.2f\n", n, b, n, own / b
    }'
  fi
  b=$((b + 1))
done
