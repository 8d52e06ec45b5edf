#!/bin/sh
# Throughput and peak memory of the whole program over a large body of Java:
# by default the class library sources of a JDK (Debian's openjdk-17-source,
# /usr/lib/jvm/openjdk-17/lib/src.zip; `apt-get install -y openjdk-17-source`),
# or any directory or zip of .java files.
#
#   sh tools/bench_corpus.sh [--binary PATH] [--rules none|ruz|both] [--runs N] [SOURCE]
#
# Beautifies every .java file of SOURCE into a fresh output directory
# (-outdir, removed afterwards), once with no rule switched on (an empty
# configuration) and once under the shipped ruz.cfg, and reports for each run
# the lines, megabytes and files per second of input and the peak resident
# memory (from /usr/bin/time; `apt-get install -y time`). With --runs N each
# configuration runs N times and every run is reported. Files the front end
# refuses (much of JDK 17 uses syntax newer than the accepted levels) still
# count as input: they are read and scanned up to the refusal.
#
# Default binary: build/quirma, built first. Pass --binary to compare another
# build (say, one of main) on the same corpus.
#
# Hyperfine-friendly mode: one quiet run over an unpacked directory, output to
# a temporary directory that is removed again, nothing printed, the program's
# exit status returned:
#
#   sh tools/bench_corpus.sh --run none|ruz DIRECTORY [BINARY]
#   hyperfine -w 1 'sh tools/bench_corpus.sh --run none /tmp/jdk' \
#                  'sh tools/bench_corpus.sh --run ruz /tmp/jdk'
set -eu
# Paths given are resolved where the script was started; the build and the
# configuration are the repository's.
root=$(cd "$(dirname "$0")/.." && pwd)

# configFor MODE WORK: the configuration file of a mode.
configFor() {
  case $1 in
    none) : > "$2/empty.cfg"; echo "$2/empty.cfg" ;;
    ruz) echo "$root/ruz.cfg" ;;
    *) echo "unknown rules '$1' (none or ruz)" >&2; exit 2 ;;
  esac
}

if [ "${1:-}" = --run ]; then
  [ $# -ge 3 ] || { echo "usage: $0 --run none|ruz DIRECTORY [BINARY]" >&2; exit 2; }
  tree=$(realpath -e "$3")
  binary=$(realpath -e "${4:-$root/build/quirma}")
  work=$(mktemp -d "${TMPDIR:-/tmp}/quirma-bench-XXXXXX")
  trap 'rm -rf "$work"' EXIT
  cfg=$(configFor "$2" "$work")
  cd "$tree"
  status=0
  "$binary" -cfg="$cfg" -quiet -outdir="$work/out" . > /dev/null 2>&1 || status=$?
  exit $status
fi

binary=
rules=both
runs=1
while [ $# -gt 0 ]; do
  case $1 in
    --binary) binary=$2; shift 2 ;;
    --rules) rules=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    -*) echo "unknown option '$1'" >&2; exit 2 ;;
    *) break ;;
  esac
done
source=$(realpath -e "${1:-/usr/lib/jvm/openjdk-17/lib/src.zip}")
[ -z "$binary" ] || binary=$(realpath -e "$binary")
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install -y time)" >&2; exit 2; }
cd "$root"
if [ -z "$binary" ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build --target quirma >/dev/null
  binary=$root/build/quirma
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quirma-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
if [ -d "$source" ]; then
  tree=$source
else
  mkdir "$work/src"
  unzip -q "$source" '*.java' -d "$work/src"
  tree=$work/src
fi
(cd "$tree" && find . -name '*.java' -type f -print0 | xargs -0 cat) | wc -lc > "$work/size"
read -r lines bytes < "$work/size"
files=$(find "$tree" -name '*.java' -type f | wc -l)
echo "corpus: $tree: $files files, $lines lines, $bytes bytes"
echo "binary: $binary"

case $rules in
  both) modes="none ruz" ;;
  none | ruz) modes=$rules ;;
  *) echo "unknown rules '$rules' (none, ruz or both)" >&2; exit 2 ;;
esac

# report MODE: one run of the program under MODE, timed.
report() {
  cfg=$(configFor "$1" "$work")
  rm -rf "$work/out"
  status=0
  (cd "$tree" && /usr/bin/time -f '%e %U %S %M' -o "$work/time" \
      "$binary" -cfg="$cfg" -quiet -outdir="$work/out" . > /dev/null 2> "$work/messages") ||
    status=$?
  refused=$(grep -c '^Unable to beautify' "$work/messages" || true)
  read -r elapsed user system rss < "$work/time"
  awk -v mode="$1" -v e="$elapsed" -v u="$user" -v s="$system" -v rss="$rss" \
      -v lines="$lines" -v bytes="$bytes" -v files="$files" -v refused="$refused" \
      -v status="$status" 'BEGIN {
    if (e <= 0) e = 0.01
    printf "%-5s %7.2fs (user %.2fs, sys %.2fs)  %9.0f lines/s  %6.2f MB/s  %7.1f files/s  peak %6.1f MB",
           mode, e, u, s, lines / e, bytes / e / 1e6, files / e, rss / 1024
    printf "  refused %d%s\n", refused, status == 0 || status == 2 ? "" : "  EXIT STATUS " status
  }'
}

for mode in $modes; do
  run=1
  while [ "$run" -le "$runs" ]; do
    report "$mode"
    run=$((run + 1))
  done
done
