#!/bin/sh
# Robustness sweep of the Java front end over a large body of Java text that
# was not written for this project: the class library sources of a JDK.
#
#   sh tools/front_end_sweep.sh [SOURCES.zip|DIRECTORY] [LEVEL]
#
# Default source: Debian's openjdk-17-source (/usr/lib/jvm/openjdk-17/lib/
# src.zip; install with `apt-get install -y openjdk-17-source`). Runs the
# front end (parse and tree building, no printing) over every .java file
# twice, each run under a time limit, and checks that neither run crashed or
# hung, that every file was either built or reported as failed, and that both
# runs agree file by file. Much of the JDK 17 source uses syntax newer than
# the language levels accepted here; those files fail with syntax messages,
# which is expected. Prints the counts; exits 1 on any crash, hang or
# difference between the runs.
#
# With SWEEP_ROUND_TRIP=1 the whole program then beautifies every file that
# was built, with no rule switched on, and every output must equal its input
# byte for byte.
set -eu
# The source given is resolved where the script was started, before it moves
# to the repository's root.
source=$(realpath -e "${1:-/usr/lib/jvm/openjdk-17/lib/src.zip}")
cd "$(dirname "$0")/.."
level=${2:-2}
limit=${SWEEP_TIME_LIMIT:-1800}

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target front_end_sweep quirma >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/quirma-sweep-XXXXXX")
trap 'rm -rf "$work"' EXIT
if [ -d "$source" ]; then
  tree=$source
else
  mkdir "$work/src"
  unzip -q "$source" '*.java' -d "$work/src"
  tree=$work/src
fi
find "$tree" -name '*.java' -type f | LC_ALL=C sort > "$work/files"
echo "files: $(wc -l < "$work/files") under $tree (level $level)"

status=0
for run in 1 2; do
  if ! timeout "$limit" ./build/bench/front_end_sweep --level "$level" \
      < "$work/files" > "$work/run$run" 2> "$work/messages$run"; then
    echo "run $run: crashed, hung or failed after: $(tail -n 1 "$work/run$run")"
    status=1
    continue
  fi
  tail -n 1 "$work/messages$run"
done
if [ $status -eq 0 ]; then
  # Every file: a name followed by "built" or "failed".
  unreported=$(grep -c -v -E ' (built|failed)$|^files ' "$work/run1" || true)
  if [ "$unreported" != 0 ]; then
    echo "$unreported files neither built nor reported"
    status=1
  fi
  # The syntax messages too, without the timing line at their end.
  sed '$d' "$work/messages1" > "$work/m1"
  sed '$d' "$work/messages2" > "$work/m2"
  if ! cmp -s "$work/run1" "$work/run2" || ! cmp -s "$work/m1" "$work/m2"; then
    echo "the two runs differ:"
    diff "$work/run1" "$work/run2" | head -n 20
    diff "$work/m1" "$work/m2" | head -n 20
    status=1
  fi
  tail -n 1 "$work/run1"
  echo "syntax messages: $(grep -c 'line ' "$work/messages1" || true)"
fi
if [ $status -eq 0 ] && [ "${SWEEP_ROUND_TRIP:-0}" = 1 ]; then
  sed -n 's/ built$//p' "$work/run1" > "$work/built"
  : > "$work/norules.cfg"
  if ! timeout "$limit" ./build/quirma -cfg="$work/norules.cfg" -quiet -outdir="$work/out" \
      @"$work/built" > /dev/null 2> "$work/program"; then
    echo "round trip: the program crashed or hung"
    status=1
  fi
  differ=0
  while IFS= read -r file; do
    if ! cmp -s "$file" "$work/out/$file"; then
      differ=$((differ + 1))
      [ $differ -le 10 ] && echo "round trip differs: $file"
    fi
  done < "$work/built"
  echo "round trip: $(wc -l < "$work/built") files, $differ differ, $(wc -l < "$work/program") message lines"
  [ $differ -eq 0 ] || status=1
fi
exit $status
