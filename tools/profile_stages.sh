#!/bin/sh
# Where the time of a whole run goes, by stage: samples the program with its
# call stacks (perf, Debian package linux-perf) over a directory of Java under
# the shipped ruz.cfg, and gives each sample the stage of its call stack: the
# collection between files, allocation (wherever it is called from), the
# file-system calls of collecting inputs and opening outputs, and otherwise
# the innermost module of the program: scanning, parsing, tree building,
# printing.
#
#   sh tools/profile_stages.sh [--binary PATH] DIRECTORY
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
binary=build/quirma
if [ "${1:-}" = --binary ]; then binary=$2; shift 2; fi
[ $# -eq 1 ] || { echo "usage: $0 [--binary PATH] DIRECTORY" >&2; exit 2; }
binary=$(realpath "$binary")
tree=$(realpath "$1")
if [ -d /dev/shm ] && [ -w /dev/shm ]; then ram=/dev/shm; else ram=${TMPDIR:-/tmp}; fi
work=$(mktemp -d "$ram/quirma-profile-XXXXXX")
trap 'rm -rf "$work"' EXIT

(cd "$tree" && perf record -q -F 500 --call-graph dwarf,16384 -o "$work/perf.data" \
    "$binary" -cfg="$root/ruz.cfg" -quiet -outdir="$work/out" . > /dev/null 2>&1) || true
# Each sample is a call stack, innermost frame first; the stage is decided by
# the first rule that one of its frames meets.
perf script -i "$work/perf.data" -F ip,sym 2> /dev/null |
  awk '
  function stageOf(   i, f) {
    for (i = 1; i <= depth; i++) if (frame[i] ~ /GC_gcollect|forceCollection/) return "collection between files"
    for (i = 1; i <= depth; i++) if (frame[i] ~ /GC_(generic_)?malloc|GC_core_malloc|GC_free|GC_allocobj|allocRecord|allocAtomic/) return "allocation"
    for (i = 1; i <= depth; i++)
      if (frame[i] ~ /collectFiles|makePath|statPath|openOutput|closeOutput|commitFile|outputPathFor|ensureDirectory|openJavaInput/)
        return "file system (inputs, outputs)"
    for (i = 1; i <= depth; i++) {
      f = frame[i]
      if (f ~ /quirma::scanner/) return "scanning"
      if (f ~ /quirma::parser/) return "parsing"
      if (f ~ /quirma::builder/) return "tree building, replay"
      if (f ~ /quirma::tree/) return "tree (locations, layout, rewrites)"
      if (f ~ /quirma::printer|quirma::layoutrules/) return "printing"
      if (f ~ /quirma::base/) return "base (texts, streams)"
      if (f ~ /quirma::shell/) return "shell"
    }
    return "other (loading, start-up)"
  }
  function flush() { if (depth > 0) { count[stageOf()]++; samples++ } depth = 0 }
  /^[ \t]*$/ { flush(); next }
  { $1 = ""; frame[++depth] = $0 }
  END {
    flush()
    for (s in count) printf "%6.1f%%  %s\n", 100 * count[s] / samples, s
  }' | sort -rn
