#!/bin/sh
# Compares what two builds of the program write over one body of Java: every
# output file and every message, byte for byte, under several configurations
# and all three language levels. A change made for speed must leave both the
# same.
#
#   sh tools/compare_builds.sh OLD_BINARY NEW_BINARY DIRECTORY [CONFIG ...]
#
# Default configurations: none (an empty file) and the repository's ruz.cfg.
# Each run goes over DIRECTORY in parallel parts (one list file per core, the
# same parts for both builds), so inputs that fail, succeed or follow each
# other in one run (line terminators carry over) are compared alike. The time
# field of the statistics line is the only text left out. Exits 1 on any
# difference and prints how many outputs differ and the first few lines of
# the difference; with COMPARE_KEEP=DIR set, the names of the changed outputs
# of each configuration and level are kept in DIR.
set -eu
[ $# -ge 3 ] || { echo "usage: $0 OLD_BINARY NEW_BINARY DIRECTORY [CONFIG ...]" >&2; exit 2; }
# Paths given are resolved where the script was started, before it moves to
# the repository's root.
old=$(realpath -e "$1")
new=$(realpath -e "$2")
tree=$(realpath -e "$3")
shift 3
for cfg in "$@"; do
  shift
  cfg=$(realpath -e "$cfg")
  set -- "$@" "$cfg"
done
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)
work=$(mktemp -d "${TMPDIR:-/tmp}/quirma-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT

: > "$work/none.cfg"
if [ $# -eq 0 ]; then
  set -- "$work/none.cfg" "$root/ruz.cfg"
fi

(cd "$tree" && find . -name '*.java' -type f | LC_ALL=C sort) > "$work/files"
split -n "r/$jobs" "$work/files" "$work/list."
echo "files: $(wc -l < "$work/files") under $tree"

# run BINARY OUTDIR CONFIG LEVEL: the whole list, one process per part.
run() {
  mkdir -p "$2"
  for part in "$work"/list.*; do
    name=$(basename "$part")
    (
      cd "$tree"
      status=0
      "$1" -cfg="$3" $4 -outdir="$2/out" @"$part" > "$2/$name.stdout" 2> "$2/$name.stderr" || status=$?
      echo "exit $status" >> "$2/$name.stderr"
      sed -i 's/, time: [0-9]*s\]/, time: -s]/' "$2/$name.stderr"
    ) &
  done
  wait
}

status=0
for cfg in "$@"; do
  for level in "" -noenum -noassert; do
    label="$(basename "$cfg") ${level:-default}"
    rm -rf "$work/old" "$work/new"
    run "$old" "$work/old" "$cfg" "$level"
    run "$new" "$work/new" "$cfg" "$level"
    if diff -r "$work/old" "$work/new" > "$work/diff" 2>&1; then
      echo "$label: same ($(find "$work/old/out" -type f 2>/dev/null | wc -l) outputs)"
    else
      changed=$(grep -c '^diff -r .*/out/' "$work/diff" || true)
      only=$(grep -c '^Only in .*/out' "$work/diff" || true)
      messages=$(grep -c '^diff -r .*/list\.[^/]*\.std\(err\|out\) ' "$work/diff" || true)
      echo "$label: DIFFERENT ($changed outputs changed, $only only in one build, $messages parts' messages changed)"
      head -n 20 "$work/diff"
      if [ -n "${COMPARE_KEEP:-}" ]; then
        mkdir -p "$COMPARE_KEEP"
        keep="$COMPARE_KEEP/$(basename "$cfg").${level:-default}"
        grep '^diff -r .*/out/' "$work/diff" | sed "s|^diff -r $work/old/out/||; s| .*||" > "$keep.changed"
      fi
      status=1
    fi
  done
done
exit $status
