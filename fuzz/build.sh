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

"$cxx" "${flags[@]}" -o "$out/driver_file_fuzz" fuzz/driver_file_fuzz.cc \
  src/datafile/driver_file.cc src/datafile/driver_file_data.cc src/datafile/driver_fields.cc \
  src/datafile/driver_checks.cc src/datafile/wdr_file.cc src/datafile/tab_list_file.cc \
  src/datafile/json_record_file.cc src/datafile/xml_speakers_file.cc \
  src/datafile/text_scan.cc src/charset/utf8.cc src/charset/cp850.cc \
  src/model/*.cc

"$cxx" "${flags[@]}" -o "$out/impedance_file_fuzz" fuzz/impedance_file_fuzz.cc \
  src/datafile/impedance_file.cc src/datafile/text_scan.cc src/model/*.cc

"$cxx" "${flags[@]}" -o "$out/design_log_fuzz" fuzz/design_log_fuzz.cc \
  src/logread/design_log_reader.cc src/logformat/log_numbers.cc

echo "built $out/answer_reader_fuzz, $out/render_real_fuzz, $out/driver_file_fuzz, $out/impedance_file_fuzz and $out/design_log_fuzz"
