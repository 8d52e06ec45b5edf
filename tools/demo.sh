#!/bin/sh
# Builds quirma (installing what is missing) and beautifies the sample to
# standard output with the default configuration file.
set -eu
cd "$(dirname "$0")/.."
sh tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target quirma
./build/quirma -stdout samples/Sample.java
