#!/bin/bash
# Builds the fuzz targets as libFuzzer programs, with AddressSanitizer and
# UndefinedBehaviorSanitizer, in the CMake build directory fuzz-build/ (or
# the one given as the first argument): the programs are in its fuzz/
# folder. The targets and the libraries each links are in
# fuzz/CMakeLists.txt; this only asks CMake for them (CALCAIXA_FUZZ) with
# clang++ (or $CXX).
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-fuzz-build}
cxx=${CXX:-clang++}

cmake -S . -B "$out" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCALCAIXA_FUZZ=ON -DBUILD_TESTING=OFF \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g"
cmake --build "$out" -j2 --target fuzz_targets

echo "built the fuzz targets in $out/fuzz/"
