#!/bin/sh
# Growth of time and peak memory with the size of one file and with its
# nesting, so that any stage that grows faster than linear shows: one
# generated file of 1k, 10k, 100k and 1M lines (a class of ordinary methods),
# nesting of 100, 1k and 10k levels (blocks of if statements, and
# parenthesised expressions), and anonymous classes nested 10 to 160 deep in
# calls, without and with a class declared in each that holds the next (each
# level trial-prints what it holds, so these grow faster than the others).
# Each file is beautified under the shipped
# ruz.cfg; the table gives seconds, microseconds per line or level, and peak
# resident memory (from /usr/bin/time), and with --base a second build of
# the program side by side. A run still going after --limit seconds (60 by
# default) is stopped and shown as such, so that a build whose time explodes
# on one shape does not hold up the table.
#
#   sh tools/bench_growth.sh [--binary PATH] [--base PATH] [--max-lines N] [--limit SECONDS]
set -eu
# Paths given are resolved where the script was started, before it moves to
# the repository's root.
root=$(cd "$(dirname "$0")/.." && pwd)

binary=
base=
maxLines=1000000
limit=60
while [ $# -gt 0 ]; do
  case $1 in
    --binary) binary=$2; shift 2 ;;
    --base) base=$2; shift 2 ;;
    --max-lines) maxLines=$2; shift 2 ;;
    --limit) limit=$2; shift 2 ;;
    *) echo "unknown option '$1'" >&2; exit 2 ;;
  esac
done
[ -z "$binary" ] || binary=$(realpath -e "$binary")
[ -z "$base" ] || base=$(realpath -e "$base")
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install -y time)" >&2; exit 2; }
cd "$root"
if [ -z "$binary" ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
  cmake --build build --target quirma > /dev/null
  binary=$root/build/quirma
fi

if [ -d /dev/shm ] && [ -w /dev/shm ]; then ram=/dev/shm; else ram=${TMPDIR:-/tmp}; fi
work=$(mktemp -d "$ram/quirma-growth-XXXXXX")
trap 'rm -rf "$work"' EXIT

# lines FILE N: a class of about N lines, twelve-line methods.
makeLines() {
  awk -v n="$2" 'BEGIN {
    print "package bench.growth;"
    print ""
    print "import java.util.List;"
    print ""
    print "public class Big {"
    for (m = 0; 5 + 12 * (m + 1) + 1 <= n || m == 0; m++) {
      print "    /** Method " m ". */"
      print "    public int method" m "(List<String> items, int limit) {"
      print "        int total = " m ";"
      print "        for (int i = 0; i < items.size() && i < limit; i++) {"
      print "            String s = items.get(i);"
      print "            if (s != null && s.length() > " m % 7 ") {"
      print "                total += s.length() * 3 + (i % 5);"
      print "            } else {"
      print "                total -= i; // fewer"
      print "            }"
      print "        }"
      print "        return total;"
      print "    }"
    }
    print "}"
  }' > "$1"
}

# blocks FILE N: N nested if blocks in one method.
makeBlocks() {
  awk -v n="$2" 'BEGIN {
    print "class Deep {"
    print "  void m(int x) {"
    for (i = 0; i < n; i++) print "if (x > " i ") {"
    print "x++;"
    for (i = 0; i < n; i++) print "}"
    print "  }"
    print "}"
  }' > "$1"
}

# parens FILE N: an expression nested N parentheses deep.
makeParens() {
  awk -v n="$2" 'BEGIN {
    printf "class Deep {\n  int f(int x) {\n    return "
    for (i = 0; i < n; i++) printf "(x + "
    printf "1"
    for (i = 0; i < n; i++) printf ")"
    printf ";\n  }\n}\n"
  }' > "$1"
}

# anonymous FILE N [class]: N anonymous classes, each one line inside the
# argument list of a call in the initializer of a field of the one around it;
# with "class", the field is a member of a class declared in the anonymous
# class.
makeAnonymous() {
  awk -v n="$2" -v named="${3:-}" 'BEGIN {
    declOpen = named == "" ? "" : "class I { "
    declClose = named == "" ? "" : " }"
    printf "class Deep {\n    Object x = "
    for (i = 0; i < n; i++) printf "call(new Object() { %sObject y = call(alpha, ", declOpen
    printf "1"
    for (i = 0; i < n; i++) printf "); }%s)", declClose
    printf ";\n}\n"
  }' > "$1"
}

# measure LABEL UNITS FILE BINARY NAME: one run, one table line.
measure() {
  rm -rf "$work/out"
  mkdir "$work/out"
  status=0
  (cd "$work" && /usr/bin/time -f '%e %M' -o "$work/time" timeout "$limit" \
      "$4" -cfg="$root/ruz.cfg" -quiet -outdir="$work/out" "$(basename "$3")" \
      > /dev/null 2> "$work/messages") || status=$?
  if [ "$status" -eq 124 ]; then
    printf "%-8s %-14s  stopped after %s s\n" "$5" "$1" "$limit"
    return
  fi
  read -r elapsed peak < "$work/time"
  awk -v label="$1" -v units="$2" -v e="$elapsed" -v peak="$peak" -v name="$5" -v status="$status" \
    'BEGIN {
      printf "%-8s %-14s %8.2fs %9.2f us/unit  peak %8.1f MB%s\n", name, label, e, e * 1e6 / units,
             peak / 1024, status == 0 || status == 2 ? "" : "  EXIT STATUS " status
    }'
}

both() {
  measure "$1" "$2" "$3" "$binary" program
  [ -z "$base" ] || measure "$1" "$2" "$3" "$base" base
}

echo "program: $binary"
[ -z "$base" ] || echo "base: $base"
for n in 1000 10000 100000 1000000; do
  [ "$n" -le "$maxLines" ] || continue
  makeLines "$work/Big.java" "$n"
  both "lines $n" "$(wc -l < "$work/Big.java")" "$work/Big.java"
done
for n in 100 1000 10000; do
  makeBlocks "$work/Deep.java" "$n"
  both "blocks $n" "$n" "$work/Deep.java"
  makeParens "$work/Deep.java" "$n"
  both "parens $n" "$n" "$work/Deep.java"
done
for n in 10 20 40 80 160; do
  makeAnonymous "$work/Deep.java" "$n"
  both "anonymous $n" "$n" "$work/Deep.java"
  makeAnonymous "$work/Deep.java" "$n" class
  both "anon+class $n" "$n" "$work/Deep.java"
done
