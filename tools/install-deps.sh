#!/bin/sh
# Installs what building and testing need on a Debian machine, skipping
# whatever is already there. Run as root.
set -eu
needed=""
for pkg in g++ cmake ninja-build pkg-config libgc-dev libgtest-dev googletest libbenchmark-dev python3 \
           fuse3 libfuse3-dev; do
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
