#!/bin/sh
# Printer sweep over a large body of Java that was not written for this
# project: the class library sources of a JDK (default: Debian's
# openjdk-17-source, /usr/lib/jvm/openjdk-17/lib/src.zip, or a directory).
#
#   sh bench/printer_sweep.sh [SOURCES.zip|DIRECTORY] [CFG]
#
# Every file the front end accepts (much of JDK 17 uses newer syntax and is
# reported as failing, which is expected) is printed
#   1. with no rule switched on: the output must equal the input byte for byte;
#   2. under CFG (default: a demanding set of rules that wraps at column 60,
#      inserts braces and moves array dimensions): the program must not fail,
#      every output must parse again, and apart from blanks, line ends, braces
#      and brackets it must hold the same characters as its input.
# Prints the counts and the time of each run; exits 1 on any failure.
set -eu
cd "$(dirname "$0")/.."
source=${1:-/usr/lib/jvm/openjdk-17/lib/src.zip}
root=$(pwd)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target quirma >/dev/null
quirma=$root/build/quirma

work=$(mktemp -d "${TMPDIR:-/tmp}/quirma-printer-sweep-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/in"
if [ -d "$source" ]; then
  cp -R "$source"/. "$work/in"
else
  (cd "$work/in" && unzip -q "$source" '*.java')
fi
: > "$work/empty.cfg"
cfg=${2:-$work/demanding.cfg}
if [ ! -f "$cfg" ]; then
  for rule in indent=4 continuationindent=8 wrap=60 wrapinfixoplineterm wraplineterminfixop \
      wrapassoplineterm wrapmethodcallopenparenlineterm wrapcommalineterm wraplinetermcomma \
      wraparrayinitopenbracelineterm insertbraces insertbracescasestats declarraytoarraytype \
      indentcase=1 unindentjumplabel blanklinescomment=1 opencommentspace=1 commentstarspace=1 \
      statlineterm=1 blockopenbracelineterm=1 blocklinetermclosebrace=1 closebracelineterm=1 \
      decllineterm=1 horspaceslineterm keywordspace=1 spaceinfixop=1 infixopspace=1; do
    echo "--$rule" >> "$cfg"
  done
fi
status=0

echo "1. no rules, outputs next to the inputs"
start=$(date +%s)
(cd "$work/in" && "$quirma" -cfg="$work/empty.cfg" . > /dev/null 2> "$work/plain.err") || status=1
echo "   $(tail -n 1 "$work/plain.err") in $(( $(date +%s) - start ))s"
printed=0
changed=0
for out in $(find "$work/in" -name '*.java.quirma'); do
  printed=$((printed + 1))
  if ! cmp -s "$out" "${out%.quirma}"; then
    changed=$((changed + 1))
    [ "$changed" -le 5 ] && echo "   changed: ${out%.quirma}"
  fi
  rm "$out"
done
echo "   printed $printed, changed $changed"
[ "$changed" -eq 0 ] || status=1

echo "2. rules of $cfg"
start=$(date +%s)
(cd "$work/in" && "$quirma" -cfg="$cfg" -outdir="$work/out" . > /dev/null 2> "$work/rules.err") || status=1
echo "   $(tail -n 1 "$work/rules.err") in $(( $(date +%s) - start ))s"
(cd "$work/out" && "$quirma" -cfg="$work/empty.cfg" -stdout . > /dev/null 2> "$work/again.err") || status=1
unparsed=$(grep -c "Unable to beautify" "$work/again.err" || true)
echo "   outputs that do not parse again: $unparsed"
[ "$unparsed" -eq 0 ] || status=1
differing=0
for out in $(cd "$work/out" && find . -name '*.java'); do
  a=$(tr -d ' \t\r\n\f{}[]' < "$work/in/$out" | cksum)
  b=$(tr -d ' \t\r\n\f{}[]' < "$work/out/$out" | cksum)
  if [ "$a" != "$b" ]; then
    differing=$((differing + 1))
    [ "$differing" -le 5 ] && echo "   characters changed: $out"
  fi
done
echo "   outputs whose characters changed: $differing"
[ "$differing" -eq 0 ] || status=1
exit $status
