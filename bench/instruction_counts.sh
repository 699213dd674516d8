#!/usr/bin/env bash
# Instruction counts of the three runs bench/README.md compares between
# two commits (valgrind's callgrind; counts do not move with the machine's
# load):
#
#   bench/instruction_counts.sh BUILD_DIR...
#
# For each Release build directory (holding calcaixa and calcaixa-curvas):
# a 2,000-design session through calcaixa, calcaixa-curvas --csv on that
# session's log, and calcaixa-curvas --csv on the 64 MiB log of
# make_long_log.py. Prints one line per build and run, and checks that
# every build wrote the same bytes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_session.py" 2000 > "$work/session.txt"
python3 "$here/make_long_log.py" "$work/long.rtf" > /dev/null

count() {  # count OUTDIR COMMAND...: the instructions the command ran
  local out=$1; shift
  (cd "$out" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" \
     < "${STDIN:-/dev/null}" > console.txt 2> callgrind.txt)
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out/callgrind.txt"
}

first=""
for b in "$@"; do
  build=$(cd "$b" && pwd)
  out=$work/$(basename "$build")-$RANDOM
  mkdir -p "$out/s" "$out/c" "$out/l"
  dialogue=$(STDIN=$work/session.txt count "$out/s" "$build/calcaixa")
  log=$(ls "$out/s"/*.rtf | grep -v '/tab_' | head -1)
  cp "$log" "$out/c/session.rtf"
  companion=$(count "$out/c" "$build/calcaixa-curvas" --csv c.csv session.rtf)
  cp "$work/long.rtf" "$out/l/long.rtf"
  long=$(count "$out/l" "$build/calcaixa-curvas" --csv c.csv long.rtf)
  rm -f "$out"/*/callgrind.txt
  printf '%s\tdialogue %s\tcompanion %s\tlong log %s\n' "$b" "$dialogue" "$companion" "$long"
  if [ -z "$first" ]; then
    first=$out
  elif ! diff -r "$first" "$out" > /dev/null; then
    echo "the builds wrote different bytes: diff -r $first $out" >&2
    trap - EXIT
    exit 1
  fi
done
