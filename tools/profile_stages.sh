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
#
# Stops with a message and no figures when perf is missing or fails, when the
# program ends with its fatal status 1 or by a signal (a run that goes to its
# end with some inputs refused still counts), or when no sample was taken.
set -eu
# Paths given are resolved where the script was started; the default binary
# and the configuration are the repository's.
root=$(cd "$(dirname "$0")/.." && pwd)
binary=$root/build/quirma
if [ "${1:-}" = --binary ]; then binary=$2; shift 2; fi
[ $# -eq 1 ] || { echo "usage: $0 [--binary PATH] DIRECTORY" >&2; exit 2; }
binary=$(realpath -e "$binary")
tree=$(realpath -e "$1")
command -v perf > /dev/null || { echo "needs perf (apt-get install -y linux-perf)" >&2; exit 2; }
if [ -d /dev/shm ] && [ -w /dev/shm ]; then ram=/dev/shm; else ram=${TMPDIR:-/tmp}; fi
work=$(mktemp -d "$ram/quirma-profile-XXXXXX")
trap 'rm -rf "$work"' EXIT

# perf's own messages and the program's are kept apart: the program runs
# under a shell that records its messages and its exit status.
status=0
(cd "$tree" && perf record -q -F 500 --call-graph dwarf,16384 -o "$work/perf.data" \
    sh -c '"$@" > /dev/null 2> "$0/messages"; echo $? > "$0/status"' "$work" \
    "$binary" -cfg="$root/ruz.cfg" -quiet -outdir="$work/out" . 2> "$work/perf.messages") || status=$?
if [ "$status" -ne 0 ] || [ ! -s "$work/status" ] || [ ! -s "$work/perf.data" ]; then
  echo "perf record failed (exit status $status):" >&2
  cat "$work/perf.messages" >&2
  exit 1
fi
read -r programStatus < "$work/status"
if [ "$programStatus" -eq 1 ] || [ "$programStatus" -gt 125 ]; then
  echo "$binary failed with exit status $programStatus; its last messages:" >&2
  tail -n 5 "$work/messages" >&2
  exit 1
fi
# Each sample is a call stack, innermost frame first; the stage is decided by
# the first rule that one of its frames meets.
perf script -i "$work/perf.data" -F ip,sym > "$work/samples" 2> "$work/perf.messages" || {
  echo "perf script failed:" >&2
  cat "$work/perf.messages" >&2
  exit 1
}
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
  }' "$work/samples" > "$work/stages"
[ -s "$work/stages" ] || { echo "perf took no sample of $binary" >&2; exit 1; }
sort -rn "$work/stages"
