#!/bin/sh
# Builds quirma (installing what building it needs, where missing) and
# beautifies the sample to standard output with the default configuration
# file. Tests and benchmarks are left out; tools/test.sh builds them.
set -eu
cd "$(dirname "$0")/.."
sh tools/install-deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUIRMA_BUILD_TESTS=OFF -DQUIRMA_BUILD_BENCHMARKS=OFF
cmake --build build --target quirma
./build/quirma -stdout samples/Sample.java
