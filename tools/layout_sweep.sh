#!/bin/sh
# Sweep of the default layout over a large body of Java text that was not
# written for this project: the class library sources of a JDK.
#
#   sh tools/layout_sweep.sh [SOURCES.zip|DIRECTORY] [CONFIGURATION]
#
# Default source: Debian's openjdk-17-source (/usr/lib/jvm/openjdk-17/lib/
# src.zip; install with `apt-get install -y openjdk-17-source`); default
# configuration: the shipped ruz.cfg. SWEEP_EVERY=N takes every Nth file only.
#
# Pass 1 beautifies every file. Much of the JDK 17 source uses syntax newer
# than the language levels accepted here; those files fail with syntax
# messages, which is expected, and no other file may get a message. Every
# output of pass 1 must keep the tokens and comments of its input (braces
# added around bodies and bracket pairs moved to types allowed). Pass 2
# beautifies the outputs of pass 1: each must parse without a message and keep
# its tokens exactly; those equal to their pass-1 output are counted as
# stable. Prints the counts and the first few differences; exits 1 on a crash,
# a hang, a message for a file that parses, or a lost or changed token.
# SWEEP_KEEP=DIR keeps the work directory (inputs, outputs, lists) there.
set -eu
# Paths given (SWEEP_KEEP too) are resolved where the script was started,
# before it moves to the repository's root.
root=$(cd "$(dirname "$0")/.." && pwd)
source=$(realpath -e "${1:-/usr/lib/jvm/openjdk-17/lib/src.zip}")
config=$(realpath -e "${2:-$root/ruz.cfg}")
keep=
[ -z "${SWEEP_KEEP:-}" ] || keep=$(realpath -m "$SWEEP_KEEP")
cd "$root"
every=${SWEEP_EVERY:-1}
limit=${SWEEP_TIME_LIMIT:-1800}
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target quirma quirma_tokencmp >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/quirma-layout-XXXXXX")
trap 'rm -rf "$work"' EXIT
if [ -d "$source" ]; then
  tree=$source
else
  mkdir "$work/src"
  unzip -q "$source" '*.java' -d "$work/src"
  tree=$work/src
fi
find "$tree" -name '*.java' -type f | LC_ALL=C sort | awk -v n="$every" 'NR % n == 0' > "$work/files"
echo "files: $(wc -l < "$work/files") under $tree, configuration $config"

status=0

# Runs the program over the list $1 in $jobs parallel parts, writing below
# $2; the messages go to $2.messages. Fails on a crash or hang of any part.
beautify() {
  rm -rf "$work/parts" && mkdir "$work/parts"
  # The parts share the output directories: made beforehand, so that no two
  # runs race to make the same one.
  sed 's#/[^/]*$##' "$1" | LC_ALL=C sort -u | sed "s#^#$2#" | xargs mkdir -p
  split -n "r/$jobs" "$1" "$work/parts/list."
  for part in "$work/parts"/list.*; do
    (
      # 2: the run went to its end with some inputs refused (those that do
      # not parse), which is expected here.
      code=0
      timeout "$limit" "$root/build/quirma" -cfg="$config" -quiet -outdir="$2" @"$part" \
          > /dev/null 2> "$part.messages" || code=$?
      [ "$code" -eq 0 ] || [ "$code" -eq 2 ] || echo "exit status $code" >> "$part.failed"
    ) &
  done
  wait
  cat "$work/parts"/list.*.messages > "$2.messages"
  if ls "$work/parts"/list.*.failed > /dev/null 2>&1; then
    echo "the program crashed or hung: $(cat "$work/parts"/list.*.failed | sort | uniq -c)"
    return 1
  fi
}

# Pass 1. A file is beautified when its output exists; every message must be
# about a file that was not.
beautify "$work/files" "$work/out1" || status=1
while IFS= read -r file; do
  [ -f "$work/out1$file" ] && echo "$file"
done < "$work/files" > "$work/built"
sed -n "s/^Unable to beautify file '\(.*\)'$/\1/p" "$work/out1.messages" | LC_ALL=C sort > "$work/failed"
echo "pass 1: $(wc -l < "$work/built") beautified, $(wc -l < "$work/failed") not parsed"
LC_ALL=C sort "$work/built" > "$work/built.sorted"
for name in $(grep -o "^\"[^\"]*\"" "$work/out1.messages" | tr -d '"' | LC_ALL=C sort -u); do
  if grep -qxF "$name" "$work/built.sorted"; then
    echo "message for a file that was beautified: $name"
    status=1
  fi
done
if [ "$(wc -l < "$work/built")" -ne "$(($(wc -l < "$work/files") - $(wc -l < "$work/failed")))" ]; then
  echo "some files were neither beautified nor reported"
  status=1
fi

# Tokens and comments kept.
if ! ./build/tests/e2e/quirma_tokencmp --braces --dims --dir "$work/out1" \
    < "$work/built" > "$work/tokens"; then
  status=1
fi
head -n 10 "$work/tokens"
[ "$(wc -l < "$work/tokens")" -gt 11 ] && echo "..." && tail -n 1 "$work/tokens"

# Pass 2 over the outputs of pass 1.
sed "s#^#$work/out1#" "$work/built" > "$work/again"
beautify "$work/again" "$work/out2" || status=1
if [ -s "$work/out2.messages" ]; then
  echo "pass 2: messages for outputs of pass 1:"
  head -n 10 "$work/out2.messages"
  status=1
fi
if ! ./build/tests/e2e/quirma_tokencmp --dir "$work/out2" < "$work/again" > "$work/tokens2"; then
  echo "pass 2: tokens changed:"
  head -n 10 "$work/tokens2"
  status=1
fi
echo "pass 2: $(tail -n 1 "$work/tokens2")"
stable=0
unstable=0
: > "$work/unstable"
while IFS= read -r file; do
  if cmp -s "$work/out1$file" "$work/out2$work/out1$file"; then
    stable=$((stable + 1))
  else
    unstable=$((unstable + 1))
    echo "$file" >> "$work/unstable"
  fi
done < "$work/built"
echo "pass 2: $stable stable, $unstable changed again"
if [ -n "$keep" ]; then
  rm -rf "$keep" && cp -r "$work" "$keep"
  echo "work kept in $keep"
fi
exit $status
