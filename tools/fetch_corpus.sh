#!/bin/sh
# Makes the benchmark corpus of tools/bench_peer.sh: real Java 5-era library
# sources, unpacked from Debian source packages with `apt-get source`.
#
#   sh tools/fetch_corpus.sh [DIRECTORY]
#
# DIRECTORY defaults to $QUIRMA_CORPUS or ~/.cache/quirma/corpus; only the
# unpacked source trees stay there. `apt-get source` needs a deb-src entry:
# when apt has none, the script adds one for the running Debian release
# (/etc/apt/sources.list.d/quirma-debian-src.sources) and updates the package
# lists, which needs root on Debian itself; an entry whose update fails is
# removed again. Anywhere else it stops at once and says what to add.
set -eu
target=${1:-${QUIRMA_CORPUS:-$HOME/.cache/quirma/corpus}}
packages="ant apache-log4j1.2 commons-io libcommons-lang-java libcommons-collections3-java junit4
libjdom1-java libjfreechart-java hsqldb1.8.0 libitext-java libxerces2-java"

command -v apt-get > /dev/null || { echo "fetch_corpus: needs apt-get (a Debian machine)" >&2; exit 2; }
command -v dpkg-source > /dev/null || {
  [ "$(id -u)" -eq 0 ] || { echo "fetch_corpus: needs dpkg-dev (as root: apt-get install -y dpkg-dev)" >&2; exit 2; }
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends dpkg-dev > /dev/null
}

hasDebSrc() {
  grep -rqsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' \
    /etc/apt/sources.list /etc/apt/sources.list.d/
}
if ! hasDebSrc; then
  # Debian's own mirror is added only on Debian itself: on a derivative
  # (Ubuntu, say) such an entry would break every later `apt-get update`.
  distribution=$(. /etc/os-release && echo "${ID:-}")
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  if [ "$(id -u)" -ne 0 ] || [ "$distribution" != debian ] || [ -z "$codename" ]; then
    echo "fetch_corpus: apt has no deb-src entry; as root add one for your release to /etc/apt/sources.list.d/ (on Debian: Types: deb-src, URIs: http://deb.debian.org/debian, Suites: <release>, Components: main) and run apt-get update" >&2
    exit 2
  fi
  entry=/etc/apt/sources.list.d/quirma-debian-src.sources
  cat > "$entry" <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  echo "fetch_corpus: added a deb-src entry for $codename; updating the package lists" >&2
  if ! apt-get update -qq; then
    rm -f "$entry"
    echo "fetch_corpus: apt-get update failed; the added deb-src entry was removed again" >&2
    exit 1
  fi
fi

mkdir -p "$target"
target=$(realpath "$target")
# Downloads go to a directory of their own, so that only what this run
# fetched is unpacked and removed again.
downloads=$(mktemp -d "$target/.download-XXXXXX")
trap 'rm -rf "$downloads"' EXIT
# apt-get's messages are shown only for a package whose upstream tarball did
# not come. A package whose Debian part the mirror no longer has (apt-get ends
# with "Failed to fetch ... 404 Not Found") still brings its upstream tarball,
# which is all the corpus takes: one line says so.
origs() { find "$downloads" -name '*.orig.tar.*' | wc -l; }
for package in $packages; do
  before=$(origs)
  status=0
  (cd "$downloads" && apt-get source --download-only "$package") > "$downloads/apt-get.log" 2>&1 || status=$?
  if [ "$(origs)" -eq "$before" ]; then
    cat "$downloads/apt-get.log" >&2
    echo "fetch_corpus: no upstream sources of $package came" >&2
  elif [ "$status" -ne 0 ]; then
    echo "fetch_corpus: $package: apt-get could not fetch all of the source package; its upstream sources came and are used" >&2
  fi
done
# Only the upstream tarballs are unpacked, each into a directory of its own
# name: the sources as their authors wrote them (a package whose Debian part
# the mirror no longer has still brings its upstream tarball).
found=0
for orig in "$downloads"/*.orig.tar.*; do
  [ -f "$orig" ] || continue
  found=$((found + 1))
  name=$(basename "$orig")
  name=${name%%.orig.tar.*}
  mkdir -p "$target/$name" && tar xf "$orig" -C "$target/$name"
done
if [ "$found" -eq 0 ]; then
  echo "fetch_corpus: nothing was downloaded (see apt-get's messages above)" >&2
  exit 1
fi
echo "corpus: $target: $(find "$target" -name '*.java' -type f | wc -l) .java files"
