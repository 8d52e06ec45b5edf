#!/bin/sh
# Throughput of the program against astyle (Debian package `astyle`) over
# one body of real Java, measured side by side: both format the same files
# in one run, interleaved round by round (the order alternates), on a RAM
# file system where there is one (/dev/shm), so that the ratio holds while
# the machine's speed drifts. Prints per round the seconds of each, and at the
# end lines per second of each, the median ratio (program throughput over
# astyle's) and the peak resident memory of each (from /usr/bin/time).
#
#   sh tools/bench_peer.sh [--binary PATH] [--base PATH] [--rounds N]
#                          [--files N] [--rules ruz|none] [DIRECTORY]
#
# DIRECTORY: any tree of .java files; by default the corpus that
# tools/fetch_corpus.sh unpacks (Java library sources from Debian). --files N
# takes N files spread evenly over the sorted list (default 2000; 0 for
# all). --base PATH adds a second build of the program (say, one of main) as
# a third contestant and prints the ratio of the two builds too. The program
# runs with the shipped ruz.cfg (--rules none: an empty configuration);
# astyle with the options below.
#
# A run that fails stops the script with its messages and no figures: an
# astyle run with any exit status but 0, a run of the program that ends with
# the program's fatal status 1 or by a signal (a run that goes to its end
# with some inputs refused still counts: the corpus has files it refuses).
set -eu
# Paths given are resolved where the script was started, before it moves to
# the repository's root.
root=$(cd "$(dirname "$0")/.." && pwd)

astyleOptions="--mode=java --style=java --indent=spaces=4 --pad-oper --pad-comma --pad-header \
--unpad-paren --max-code-length=100 --suffix=none --quiet"

binary=
base=
rounds=5
files=2000
rules=ruz
while [ $# -gt 0 ]; do
  case $1 in
    --binary) binary=$2; shift 2 ;;
    --base) base=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --files) files=$2; shift 2 ;;
    --rules) rules=$2; shift 2 ;;
    -*) echo "unknown option '$1'" >&2; exit 2 ;;
    *) break ;;
  esac
done
source=${1:-${QUIRMA_CORPUS:-$HOME/.cache/quirma/corpus}}
[ -d "$source" ] || { echo "no corpus at $source (sh tools/fetch_corpus.sh makes one)" >&2; exit 2; }
source=$(realpath "$source")
[ -z "$binary" ] || binary=$(realpath -e "$binary")
[ -z "$base" ] || base=$(realpath -e "$base")
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install -y time)" >&2; exit 2; }
command -v astyle > /dev/null || { echo "needs astyle (apt-get install -y astyle)" >&2; exit 2; }
cd "$root"
if [ -z "$binary" ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
  cmake --build build --target quirma > /dev/null
  binary=$root/build/quirma
fi

if [ -d /dev/shm ] && [ -w /dev/shm ]; then ram=/dev/shm; else ram=${TMPDIR:-/tmp}; fi
work=$(mktemp -d "$ram/quirma-peer-XXXXXX")
trap 'rm -rf "$work"' EXIT
case $rules in
  ruz) cfg=$root/ruz.cfg ;;
  none) cfg=$work/empty.cfg; : > "$cfg" ;;
  *) echo "unknown rules '$rules' (ruz or none)" >&2; exit 2 ;;
esac

# The chosen files, copied into the RAM file system with their paths.
(cd "$source" && find . -name '*.java' -type f | LC_ALL=C sort) > "$work/all"
total=$(wc -l < "$work/all")
if [ "$files" -gt 0 ] && [ "$files" -lt "$total" ]; then
  awk -v n="$files" -v total="$total" 'int((NR - 1) * n / total) != int(NR * n / total)' \
    "$work/all" > "$work/list"
else
  cp "$work/all" "$work/list"
fi
mkdir "$work/src"
(cd "$source" && tr '\n' '\0' < "$work/list" | xargs -0 cp --parents -t "$work/src")
(cd "$work/src" && tr '\n' '\0' < "$work/list" | xargs -0 cat) | wc -lc > "$work/size"
read -r lines bytes < "$work/size"
echo "corpus: $source: $(wc -l < "$work/list") of $total files, $lines lines, $bytes bytes, in $ram"
echo "program: $binary ($rules)"
[ -z "$base" ] || echo "base: $base ($rules)"
echo "astyle: $(astyle --version 2>&1 | head -n 1)"

# timed NAME FATAL COMMAND...: runs COMMAND and appends "NAME elapsed user
# system peak-KB" to the results. FATAL is the test of an exit status that
# makes the run a failure: the script then stops with the command's last
# messages.
timed() {
  name=$1
  fatal=$2
  shift 2
  status=0
  /usr/bin/time -f "$name %e %U %S %M" -o "$work/time" "$@" > /dev/null 2> "$work/messages" ||
    status=$?
  if $fatal "$status"; then
    how="exit status $status"
    [ "$status" -le 128 ] || how="$how (signal $((status - 128)))"
    echo "$name failed with $how: $*" >&2
    tail -n 5 "$work/messages" >&2
    exit 1
  fi
  # time puts a line about a non-zero status before its figures.
  tail -n 1 "$work/time" >> "$work/results"
}

# A status of the program that stops the script: 1, the fatal status, or
# above 125 (not started, or ended by a signal).
programFailed() { [ "$1" -eq 1 ] || [ "$1" -gt 125 ]; }
astyleFailed() { [ "$1" -ne 0 ]; }

runProgram() {
  rm -rf "$work/out"
  (cd "$work/src" && timed "$1" programFailed "$2" -cfg="$cfg" -quiet -outdir="$work/out" @"$work/list")
}

runAstyle() {
  # astyle rewrites its inputs: a fresh copy for each round, made untimed.
  rm -rf "$work/astyle"
  cp -r "$work/src" "$work/astyle"
  # shellcheck disable=SC2086
  (cd "$work/astyle" && timed astyle astyleFailed astyle $astyleOptions --recursive './*.java')
}

: > "$work/results"
round=1
while [ "$round" -le "$rounds" ]; do
  if [ $((round % 2)) -eq 1 ]; then
    runProgram quirma "$binary"
    [ -z "$base" ] || runProgram base "$base"
    runAstyle
  else
    runAstyle
    [ -z "$base" ] || runProgram base "$base"
    runProgram quirma "$binary"
  fi
  round=$((round + 1))
done

awk -v lines="$lines" -v rounds="$rounds" '
  function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  {
    n[$1]++
    e = $2 > 0 ? $2 : 0.01
    wall[$1, n[$1]] = e
    cpu[$1, n[$1]] = $3 + $4 > 0 ? $3 + $4 : 0.01
    if ($5 > peak[$1]) peak[$1] = $5
  }
  END {
    printf "%-7s %s\n", "round", "seconds (elapsed; user+system)"
    for (r = 1; r <= rounds; r++) {
      line = sprintf("%-7d quirma %6.2f; %6.2f   astyle %6.2f; %6.2f", r,
                     wall["quirma", r], cpu["quirma", r], wall["astyle", r], cpu["astyle", r])
      if (n["base"]) line = line sprintf("   base %6.2f; %6.2f", wall["base", r], cpu["base", r])
      print line
      ratio[r] = wall["astyle", r] / wall["quirma", r]
      cratio[r] = cpu["astyle", r] / cpu["quirma", r]
      if (n["base"]) { bratio[r] = wall["base", r] / wall["quirma", r]; bcratio[r] = cpu["base", r] / cpu["quirma", r] }
    }
    split("quirma astyle base", names, " ")
    for (k = 1; k <= 3; k++) {
      name = names[k]
      if (!n[name]) continue
      for (r = 1; r <= rounds; r++) tmp[r] = wall[name, r]
      m = median(tmp, rounds)
      printf "%-7s %9.0f lines/s (median %.2fs)  peak %6.1f MB\n", name, lines / m, m, peak[name] / 1024
    }
    printf "throughput quirma / astyle: median %.2f (elapsed), %.2f (cpu)\n", median(ratio, rounds), median(cratio, rounds)
    if (n["base"]) printf "throughput quirma / base:   median %.2f (elapsed), %.2f (cpu)\n", median(bratio, rounds), median(bcratio, rounds)
  }' "$work/results"
