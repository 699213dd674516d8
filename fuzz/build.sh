#!/bin/bash
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into fuzz-build/ (or the directory given as the
# first argument).
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-fuzz-build}
cxx=${CXX:-clang++}
mkdir -p "$out"

flags=(-std=c++20 -O1 -g -Wall -Wextra -ffp-contract=off -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -Isrc)

"$cxx" "${flags[@]}" -o "$out/answer_reader_fuzz" fuzz/answer_reader_fuzz.cc \
  src/textio/answer_reader.cc src/textio/in_stream.cc src/textio/out_stream.cc src/textio/run_end.cc \
  src/charset/cp850.cc src/charset/utf8.cc src/textio/text_file.cc src/textio/console.cc src/textio/write_all.cc \
  src/platform/platform_posix.cc

"$cxx" "${flags[@]}" -o "$out/render_real_fuzz" fuzz/render_real_fuzz.cc src/textio/render_real.cc

echo "built $out/answer_reader_fuzz and $out/render_real_fuzz"
