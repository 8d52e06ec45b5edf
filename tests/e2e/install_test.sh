#!/bin/sh
# Installs the build into a scratch prefix and runs the installed program on
# the sample from another directory, once by its path and once found along
# PATH: each run must find the installed ruz.cfg and write what the build's
# program writes with the repository's ruz.cfg.
#
#   sh install_test.sh CMAKE BUILD_DIR PROGRAM SOURCE_DIR
set -eu
cmake=$1
build=$2
program=$3
source=$4
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quirma-install-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
unset QUIRMACFG

fail() { echo "install test: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$scratch/prefix" > "$scratch/install.log" ||
  { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }
[ -x "$scratch/prefix/bin/quirma" ] || fail "no program at bin/quirma"
cmp -s "$scratch/prefix/bin/ruz.cfg" "$source/ruz.cfg" || fail "bin/ruz.cfg is not the repository's"

"$program" -cfg="$source/ruz.cfg" -stdout "$source/samples/Sample.java" > "$scratch/expected"
# The shipped configuration changes the sample: an output equal to the input
# would not show that the configuration was read.
! cmp -s "$scratch/expected" "$source/samples/Sample.java" || fail "ruz.cfg leaves the sample as it is"

mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
"$scratch/prefix/bin/quirma" -stdout "$source/samples/Sample.java" > "$scratch/by-path" 2> "$scratch/messages" ||
  { cat "$scratch/messages" >&2; fail "the program started by its path failed"; }
cmp "$scratch/expected" "$scratch/by-path" || fail "the program started by its path wrote something else"
PATH="$scratch/prefix/bin:/usr/bin:/bin" quirma -stdout "$source/samples/Sample.java" > "$scratch/on-path" \
  2> "$scratch/messages" || { cat "$scratch/messages" >&2; fail "the program found along PATH failed"; }
cmp "$scratch/expected" "$scratch/on-path" || fail "the program found along PATH wrote something else"
