#!/bin/sh
# Makes the benchmark corpus of tools/bench_peer.sh: real Java 5-era library
# sources, unpacked from Debian source packages with `apt-get source` (needs
# a deb-src entry, for instance in /etc/apt/sources.list.d/debian-src.sources:
#   Types: deb-src
#   URIs: http://deb.debian.org/debian
#   Suites: bookworm
#   Components: main
# followed by `apt-get update`).
#
#   sh tools/fetch_corpus.sh [DIRECTORY]
#
# DIRECTORY defaults to $QUIRMA_CORPUS or ~/.cache/quirma/corpus; only the
# unpacked source trees stay there.
set -eu
target=${1:-${QUIRMA_CORPUS:-$HOME/.cache/quirma/corpus}}
packages="ant apache-log4j1.2 commons-io libcommons-lang-java libcommons-collections3-java junit4
libjdom1-java libjfreechart-java hsqldb1.8.0 libitext-java libxerces2-java"
mkdir -p "$target"
cd "$target"
# Only the upstream tarballs are unpacked, each into a directory of its own
# name: the sources as their authors wrote them (a package whose Debian part
# the mirror no longer has still brings its upstream tarball).
for package in $packages; do
  apt-get source --download-only "$package" || echo "incomplete download of $package" >&2
done
for orig in *.orig.tar.*; do
  name=${orig%%.orig.tar.*}
  mkdir -p "$name" && tar xf "$orig" -C "$name"
done
rm -f ./*.dsc ./*.tar.* ./*.diff.gz
echo "corpus: $target: $(find . -name '*.java' -type f | wc -l) .java files"
