#!/bin/sh
# Installs what is missing on a Debian machine, skipping whatever is already
# there. Run as root. `install-deps.sh build`: only what building the program
# needs; without an argument, what building and testing everything needs
# (test and benchmark libraries, FUSE for the test file system, exFAT's FUSE
# server and its mkfs for the tests on a real exFAT mount, python3 for the
# tools) as well.
set -eu
packages="g++ cmake ninja-build pkg-config libgc-dev libxxhash-dev"
if [ "${1:-}" != build ]; then
  packages="$packages libgtest-dev googletest libbenchmark-dev python3 fuse3 libfuse3-dev exfat-fuse exfatprogs"
fi
needed=""
for pkg in $packages; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    needed="$needed $pkg"
  fi
done
if [ -n "$needed" ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $needed
fi
