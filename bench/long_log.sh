#!/usr/bin/env bash
# calcaixa-curvas on one long design log.
#
#   bench/long_log.sh BUILD_DIR [BYTES]
#
# Builds nothing: BUILD_DIR must hold a built calcaixa-curvas. Writes a log
# of at most BYTES bytes (default 64 MiB) with bench/make_long_log.py in a
# temporary directory, runs
#   calcaixa-curvas --csv c.csv LONG.rtf
# there once under /usr/bin/time -v (or, without it, under a small Python
# launcher that takes the same figures from wait4), and prints the designs
# in the log and in the console summary, the log size, the exit status,
# wall and CPU time, peak RSS, the sizes of the report, the CSV and the
# console output, and the first lines the program wrote to stderr.
# Environment: MEM_LIMIT_MIB, when set, caps the program's address space
# (ulimit -v), so that a run whose memory grows with the log cannot take
# the machine's memory; KEEP=1 keeps the temporary directory.
# CURVAS_ARGS, when set, are options given before --csv (word-split), such
# as "--alinhamentos".
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 BUILD_DIR [BYTES]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
bin=$build/calcaixa-curvas
bytes=${2:-$((64 * 1024 * 1024))}
if [ ! -x "$bin" ]; then
  echo "$0: $bin not found: build calcaixa-curvas first" >&2
  exit 2
fi

work=$(mktemp -d)
if [ "${KEEP:-0}" = 1 ]; then
  echo "keeping $work"
else
  trap 'rm -rf "$work"' EXIT
fi

made=$(python3 "$here/make_long_log.py" "$work/LONG.rtf" --bytes "$bytes")
designs=${made%% designs*}
log_bytes=$(stat -c %s "$work/LONG.rtf")
headings=$(grep -ac '^ PROJETO ' "$work/LONG.rtf" || true)
if [ "$headings" != "$designs" ]; then
  echo "$0: the log holds $headings headings, the generator said $designs" >&2
  exit 1
fi

echo "kernel $(uname -r); $(nproc) x $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "log: $made"

limit=${MEM_LIMIT_MIB:+$((MEM_LIMIT_MIB * 1024))}
status=0
start=$EPOCHREALTIME
if [ -x /usr/bin/time ]; then
  how="/usr/bin/time -v"
  (cd "$work" && { [ -z "$limit" ] || ulimit -v "$limit"; } &&
    exec /usr/bin/time -v -o "$work/time.txt" "$bin" ${CURVAS_ARGS:-} --csv c.csv LONG.rtf \
      >"$work/console.txt" 2>"$work/stderr.txt") || status=$?
  end=$EPOCHREALTIME
  t() { sed -n "s/^[[:space:]]*$1: //p" "$work/time.txt"; }
  user=$(t 'User time (seconds)')
  sys=$(t 'System time (seconds)')
  rss=$(t 'Maximum resident set size (kbytes)')
  signal=$(sed -n 's/^Command terminated by signal //p' "$work/time.txt")
else
  how="python3 wait4"
  # Runs the program and prints "user sys maxrss_kib signal" from wait4.
  (cd "$work" && { [ -z "$limit" ] || ulimit -v "$limit"; } &&
    exec python3 -c '
import os, sys
pid = os.fork()
if pid == 0:
    out = os.open("console.txt", os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o666)
    err = os.open("stderr.txt", os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o666)
    os.dup2(out, 1)
    os.dup2(err, 2)
    os.execv(sys.argv[1], sys.argv[1:])
_, st, ru = os.wait4(pid, 0)
with open("time.txt", "w") as f:
    sig = os.WTERMSIG(st) if os.WIFSIGNALED(st) else ""
    f.write(f"{ru.ru_utime} {ru.ru_stime} {ru.ru_maxrss} {sig}\n")
sys.exit(os.waitstatus_to_exitcode(st) if os.WIFEXITED(st) else 128 + os.WTERMSIG(st))
' "$bin" ${CURVAS_ARGS:-} --csv c.csv LONG.rtf) || status=$?
  end=$EPOCHREALTIME
  read -r user sys rss signal <"$work/time.txt"
fi

size_of() { if [ -e "$1" ]; then stat -c %s "$1"; else echo "none"; fi; }
reported=$(grep -ac '^  PROJETO ' "$work/console.txt" || true)

awk -v how="$how" -v status="$status" -v signal="$signal" -v designs="$designs" \
  -v reported="$reported" -v lb="$log_bytes" -v start="$start" -v end="$end" -v user="$user" \
  -v sys="$sys" -v rss="$rss" -v limit="${MEM_LIMIT_MIB:+$MEM_LIMIT_MIB MiB}" \
  -v html="$(size_of "$work/LONG.html")" -v csv="$(size_of "$work/c.csv")" \
  -v console="$(size_of "$work/console.txt")" 'BEGIN {
    printf "measured with %s; address-space limit: %s\n", how, (limit != "" ? limit : "none")
    printf "  exit status %s%s\n", status, (signal != "" ? " (signal " signal ")" : "")
    printf "  designs: %d in the log, %d in the console summary\n", designs, reported
    printf "  log %d B (%.2f MiB)\n", lb, lb / 1048576
    printf "  wall %.3f s, user %.2f s, sys %.2f s, user+sys %.2f s\n", end - start, user, sys, user + sys
    printf "  peak RSS %d KiB (%.1f MiB)\n", rss, rss / 1024
    printf "  report %s B, CSV %s B, console %s B\n", html, csv, console
  }'
echo "  stderr (first lines):"
head -c 2000 "$work/stderr.txt" | head -5 | sed 's/^/    /'
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
