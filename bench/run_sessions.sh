#!/usr/bin/env bash
# Whole-program cost of long scripted sessions.
#
#   bench/run_sessions.sh [N ...]        (default: 2000 20000 200000)
#
# Builds calcaixa in Release in its own build directory, then for each N
# generates a session of N designs (bench/make_session.py), checks that the
# program ran it as meant (status 0, N designs in the log, N design menus
# and no refused duct on the console, a table written), and prints:
#   - wall and user+sys time (median of REPS runs), peak RSS;
#   - bytes of console output, of the design log and of the table;
#   - write system calls to the console and to the files, from a separate
#     run under strace (so tracing does not touch the timed runs), beside
#     bytes / 64 KiB;
#   - the cost per design, plain (time / N) and marginal (time less the
#     time of a one-design session, over N - 1), since process start-up
#     weighs on small N;
#   - the floor: the time cat takes to read the same input and to copy the
#     same output bytes into a file, and the program's time over it.
# Each run happens in a fresh directory; every program is started through
# bench/measure.cc (posix_spawn + wait4), which takes the times and peak RSS.
# Environment: REPS (default 5), BUILD_DIR (default build-bench-release).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${BUILD_DIR:-$root/build-bench-release}
reps=${REPS:-5}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(2000 20000 200000)

echo "== build (Release) in $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target calcaixa >/dev/null
bin=$build/calcaixa
"${CXX:-c++}" -O2 -std=c++20 -Wall -Wextra -o "$build/measure" "$here/measure.cc"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

measure() { "$build/measure" "$@"; }
field() { sed -n "s/.*\b$1=\([^ ]*\).*/\1/p" <<<"$2"; }
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
add() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.6f", a + b}'; }

echo "kernel $(uname -r); $(nproc) x $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo

# Runs the session of n designs REPS times in fresh directories; sets
# wall, cpu (medians), rss (largest), run (the last run's directory).
time_session() {
  local n=$1 input=$2 r m walls=() cpus=() rsss=()
  run=$work/run_$n
  for ((r = 0; r < reps; r++)); do
    rm -rf "$run"; mkdir "$run"
    m=$(measure --stdin "$input" --stdout "$work/console_$n" --cwd "$run" -- "$bin")
    if [ "$(field status "$m")" != 0 ]; then
      echo "N=$n: calcaixa ended with status $(field status "$m")" >&2
      exit 1
    fi
    walls+=("$(field wall "$m")")
    cpus+=("$(add "$(field user "$m")" "$(field sys "$m")")")
    rsss+=("$(field maxrss_kib "$m")")
  done
  wall=$(median "${walls[@]}")
  cpu=$(median "${cpus[@]}")
  rss=$(printf '%s\n' "${rsss[@]}" | sort -n | tail -1)
  walls_seen="${walls[*]}"
}

# Start-up and one design: the fixed part of every run.
python3 "$here/make_session.py" 1 >"$work/session_1.txt"
time_session 1 "$work/session_1.txt"
wall1=$wall; cpu1=$cpu
printf 'one-design session: wall %.4f s, user+sys %.4f s, peak RSS %d KiB\n\n' "$wall1" "$cpu1" "$rss"

summary=()
for n in "${sizes[@]}"; do
  input=$work/session_$n.txt
  python3 "$here/make_session.py" "$n" >"$input"
  in_bytes=$(stat -c %s "$input")
  time_session "$n" "$input"

  # The run did what the script meant: N designs, no menu asked twice, no
  # duct refused, a table written.
  log=$run/CXBENCH001.rtf
  table=$run/tab_CXBENCH001.rtf
  designs=$(grep -ac -e '-----SELADA-' -e '----- BASS-REFLEX-' "$log" || true)
  menus=$(grep -ac 'Escolha a caixa:' "$work/console_$n" || true)
  refused=$(grep -ac 'DUTO MUITO CURTO' "$work/console_$n" || true)
  if [ "$designs" != "$n" ] || [ "$menus" != "$n" ] || [ "$refused" != 0 ] || [ ! -s "$table" ]; then
    echo "N=$n: session not run as meant: designs=$designs menus=$menus refused ducts=$refused" >&2
    exit 1
  fi
  out_bytes=$(stat -c %s "$work/console_$n")
  log_bytes=$(stat -c %s "$log")
  table_bytes=$(stat -c %s "$table")

  # The floor: cat reading the input, and cat copying the output bytes into
  # a file, each started and timed the same way as the program.
  fwalls=(); fcpus=()
  for ((r = 0; r < reps; r++)); do
    rm -f "$work/copy"
    m1=$(measure --stdin "$input" --stdout /dev/null -- cat)
    m2=$(measure --stdout "$work/copy" -- cat "$work/console_$n" "$log" "$table")
    fwalls+=("$(add "$(field wall "$m1")" "$(field wall "$m2")")")
    fcpus+=("$(add "$(add "$(field user "$m1")" "$(field sys "$m1")")" \
      "$(add "$(field user "$m2")" "$(field sys "$m2")")")")
  done
  fwall=$(median "${fwalls[@]}")
  fcpu=$(median "${fcpus[@]}")

  # Write system calls, in a separate run under strace: calls and bytes
  # written to the console (descriptor 1) and to the files (descriptors
  # above 2: log, table, scratch file).
  wc=-; wcb=-; wf=-; wfb=-
  if command -v strace >/dev/null; then
    srun=$work/strace_run_$n
    rm -rf "$srun"; mkdir "$srun"
    (cd "$srun" && strace -f -e trace=write -e signal=none -s 0 -o "$work/strace_$n" \
      "$bin" <"$input" >"$work/console_strace_$n")
    read -r wc wcb wf wfb < <(awk '
      {
        i = index($0, "write(")
        if (i == 0 || $(NF - 1) != "=") next
        rest = substr($0, i + 6)
        fd = substr(rest, 1, index(rest, ",") - 1) + 0
        if (fd == 1) { c++; cb += $NF } else if (fd > 2) { f++; fb += $NF }
      }
      END { printf "%d %d %d %d\n", c, cb, f, fb }' "$work/strace_$n")
    if [ "$wcb" != "$out_bytes" ]; then
      echo "N=$n: strace saw $wcb console bytes written, the console file has $out_bytes" >&2
      exit 1
    fi
  fi

  # Peak RSS once more, as /usr/bin/time -v reports it.
  rss_time=-
  if [ -x /usr/bin/time ]; then
    trun=$work/time_run_$n
    rm -rf "$trun"; mkdir "$trun"
    rss_time=$(cd "$trun" && /usr/bin/time -v "$bin" <"$input" 2>&1 >/dev/null |
      sed -n 's/.*Maximum resident set size (kbytes): //p')
  fi

  awk -v n="$n" -v ib="$in_bytes" -v ob="$out_bytes" -v lb="$log_bytes" -v tb="$table_bytes" \
    -v wall="$wall" -v cpu="$cpu" -v wall1="$wall1" -v cpu1="$cpu1" -v rss="$rss" -v rsst="$rss_time" \
    -v wc="$wc" -v wf="$wf" -v wfb="$wfb" -v fwall="$fwall" -v fcpu="$fcpu" \
    -v walls="$walls_seen" -v reps="$reps" 'BEGIN {
      printf "N=%d designs (%d runs; wall times: %s)\n", n, reps, walls
      printf "  input %d B, console %d B, log %d B, table %d B\n", ib, ob, lb, tb
      printf "  wall %.4f s, user+sys %.4f s, peak RSS %d KiB (/usr/bin/time -v: %s KiB)\n", wall, cpu, rss, rsst
      printf "  per design: wall %.3f us, user+sys %.3f us; marginal (less the one-design run): wall %.3f us, user+sys %.3f us\n",
        wall / n * 1e6, cpu / n * 1e6, (wall - wall1) / (n - 1) * 1e6, (cpu - cpu1) / (n - 1) * 1e6
      if (wc != "-") {
        printf "  write calls: console %d (bytes/64KiB = %.1f), files %d (%d B written, /64KiB = %.1f)\n",
          wc, ob / 65536, wf, wfb, wfb / 65536
      }
      printf "  cat floor: wall %.4f s, user+sys %.4f s; program / floor: wall %.1fx, user+sys %.1fx\n\n",
        fwall, fcpu, wall / fwall, (fcpu > 0 ? cpu / fcpu : 0)
    }'
  summary+=("$n $wall $cpu $rss $out_bytes $log_bytes $wc $wf $wfb $fwall $fcpu")
done

echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| designs | wall s | user+sys s | wall us/design | cpu us/design | marginal cpu us/design | peak RSS KiB | console B | log B | write calls console / files | bytes/64KiB console / files | cat floor wall s | wall / floor | cpu / floor cpu |"
echo "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
for line in "${summary[@]}"; do
  read -r n wall cpu rss ob lb wc wf wfb fwall fcpu <<<"$line"
  awk -v n="$n" -v wall="$wall" -v cpu="$cpu" -v cpu1="$cpu1" -v rss="$rss" -v ob="$ob" -v lb="$lb" \
    -v wc="$wc" -v wf="$wf" -v wfb="$wfb" -v fwall="$fwall" -v fcpu="$fcpu" 'BEGIN {
      printf "| %d | %.4f | %.4f | %.2f | %.2f | %.2f | %d | %d | %d | %s / %s | %.1f / %.1f | %.4f | %.1fx | %.1fx |\n",
        n, wall, cpu, wall / n * 1e6, cpu / n * 1e6, (cpu - cpu1) / (n - 1) * 1e6, rss, ob, lb, wc, wf,
        ob / 65536, wfb / 65536, fwall, wall / fwall, (fcpu > 0 ? cpu / fcpu : 0)
    }'
done
