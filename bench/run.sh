#!/usr/bin/env bash
# The conversion benchmark. Builds the bench preset and, from git, the baseline commit a92550d
# (Release, without tests); writes deterministic inputs at the record bounds (10,000,000
# upper-air and 1,000,000 surface records) and ten times smaller into the build tree once; checks
# that the program's outputs equal those of the general-walk reference build byte for byte. The
# headline is two ratios against the baseline: instructions executed on the smaller inputs
# (cachegrind, the figure that does not drift on a shared machine) and user CPU time at the
# bounds (the minimum of 5 runs, the two builds alternating). Beside them, for context, the
# copies of both inputs with cp (a kernel copy) and with dd bs=256K (every byte through user
# space), timed in the same rounds, and each phase of the conversion fed from and written to
# memory (bench/phase_bench on the smaller inputs, no system call per record): nanoseconds per
# record and input bytes per second.
#
#   bench/run.sh [--micro]     --micro also runs the Google Benchmark micro-benchmarks
#
# Needs cmake, g++, git, valgrind, libbenchmark-dev and time (/usr/bin/time). The figures are
# printed and written to build-bench/bench-results.md, ready for the README's performance section.
set -euo pipefail

source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$source_dir/build-bench"
data_dir="$build_dir/bench-data"
results="$build_dir/bench-results.md"
runs=5
baseline_commit=a92550d
micro=false
[ "${1:-}" = "--micro" ] && micro=true

for tool in cmake git valgrind /usr/bin/time; do
  command -v "$tool" >/dev/null ||
    { echo "bench: $tool is missing (apt-get install cmake git valgrind time)" >&2; exit 1; }
done

cd "$source_dir"
cmake --workflow --preset bench >/dev/null
program="$build_dir/korvadelin"
reference="$build_dir/bench/korvadelin-general"
make_inputs="$build_dir/bench/make_inputs"
phase_bench="$build_dir/bench/phase_bench"
baseline_dir="$build_dir/baseline-$baseline_commit"
baseline="$baseline_dir/build/korvadelin"
mkdir -p "$data_dir"

# The baseline is built once from the commit's tree, outside any work tree of the repository.
if [ ! -x "$baseline" ]; then
  echo "bench: building the baseline $baseline_commit" >&2
  rm -rf "$baseline_dir"
  mkdir -p "$baseline_dir/src"
  git -C "$source_dir" archive "$baseline_commit" | tar -x -C "$baseline_dir/src"
  cmake -S "$baseline_dir/src" -B "$baseline_dir/build" -DCMAKE_BUILD_TYPE=Release \
    -DKORVADELIN_BUILD_TESTS=OFF >/dev/null
  cmake --build "$baseline_dir/build" -j2 --target korvadelin >/dev/null
fi

# Inputs are written once; a newer generator writes them again.
inputs() {  # name upper_air_records surface_records
  local up="$data_dir/$1-up.txt" sf="$data_dir/$1-sf.txt"
  if [ ! -f "$up" ] || [ ! -f "$sf" ] || [ "$make_inputs" -nt "$up" ]; then
    echo "bench: writing the $1 inputs" >&2
    "$make_inputs" "$2" "$3" "$up" "$sf"
  fi
}
inputs bounds 10000000 1000000
inputs tenth 1000000 100000

# Runs "$@" under /usr/bin/time -v; prints "wall user system peak_kib".
measure() {
  local log="$data_dir/time.log"
  /usr/bin/time -v "$@" >/dev/null 2>"$log"
  awk -F': ' '
    /Elapsed \(wall clock\)/ { n = split($2, t, ":"); wall = 0; for (i = 1; i <= n; ++i) wall = wall * 60 + t[i] }
    /User time/ { user = $2 }
    /System time/ { sys = $2 }
    /Maximum resident set size/ { peak = $2 }
    END { printf "%.2f %.2f %.2f %d\n", wall, user, sys, peak }' "$log"
}

arguments() {  # name tag: the conversion's arguments, into fresh output files
  rm -f "$data_dir/$1-sf.$2" "$data_dir/$1-up.$2"
  echo "$data_dir/$1-sf.txt" "$data_dir/$1-up.txt" "$data_dir/$1-sf.$2" "$data_dir/$1-up.$2" \
    23.5 120.25 31.6
}

convert() {  # program name
  # shellcheck disable=SC2046
  measure "$1" $(arguments "$2" out)
}

copy() {  # name: both inputs copied with cp into fresh files on the same file system
  rm -f "$data_dir/$1-sf.copy" "$data_dir/$1-up.copy"
  measure sh -c "cp '$data_dir/$1-up.txt' '$data_dir/$1-up.copy' && cp '$data_dir/$1-sf.txt' '$data_dir/$1-sf.copy'"
}

dd_copy() {  # name: both inputs copied with dd in 256 KiB reads and writes
  measure sh -c "dd if='$data_dir/$1-up.txt' of='$data_dir/$1-up.copy' bs=256K status=none &&
                 dd if='$data_dir/$1-sf.txt' of='$data_dir/$1-sf.copy' bs=256K status=none"
}

# Instructions executed by one conversion, counted by cachegrind.
instructions() {  # program name
  # shellcheck disable=SC2046
  valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file=/dev/null "$1" \
    $(arguments "$2" out) 2>&1 >/dev/null | awk '/I +refs:/ { gsub(",", "", $NF); print $NF }'
}

# Equal outputs: the fast paths against the reference build that reads and writes every record
# through the general walk.
check_equal() {  # name
  convert "$reference" "$1" >/dev/null
  mv "$data_dir/$1-sf.out" "$data_dir/$1-sf.reference"
  mv "$data_dir/$1-up.out" "$data_dir/$1-up.reference"
  convert "$program" "$1" >/dev/null
  cmp "$data_dir/$1-sf.out" "$data_dir/$1-sf.reference"
  cmp "$data_dir/$1-up.out" "$data_dir/$1-up.reference"
  rm -f "$data_dir/$1-sf.reference" "$data_dir/$1-up.reference"
  echo "bench: $1 outputs equal the general walk's byte for byte" >&2
}

# The smallest of the lines on standard input by field $1, printed whole.
smallest() { sort -n -k"$1" | head -1; }

# Round by round, the baseline, the program, cp and dd alternate, so that a change of load hits
# all alike. Prints one row per contender: name, then the run with the least user CPU time.
time_rounds() {  # name
  local base="" now="" cps="" dds=""
  cat "$data_dir/$1-up.txt" "$data_dir/$1-sf.txt" >/dev/null  # both inputs in the page cache
  for _ in $(seq "$runs"); do
    base+="$(convert "$baseline" "$1")"$'\n'
    now+="$(convert "$program" "$1")"$'\n'
    cps+="$(copy "$1")"$'\n'
    dds+="$(dd_copy "$1")"$'\n'
  done
  rm -f "$data_dir/$1"-*.copy "$data_dir/$1"-*.out
  printf 'baseline %s\n' "$(printf '%s' "$base" | smallest 2)"
  printf 'now %s\n' "$(printf '%s' "$now" | smallest 2)"
  printf 'cp %s\n' "$(printf '%s' "$cps" | smallest 2)"
  printf 'dd %s\n' "$(printf '%s' "$dds" | smallest 2)"
}

size_mb() { echo $((($(stat -c %s "$data_dir/$1-up.txt") + $(stat -c %s "$data_dir/$1-sf.txt")) / 1000000)); }

check_equal tenth
check_equal bounds
echo "bench: counting instructions on the tenth inputs" >&2
base_instructions="$(instructions "$baseline" tenth)"
now_instructions="$(instructions "$program" tenth)"
echo "bench: timing the phases in memory on the tenth inputs" >&2
in_memory="$("$phase_bench" 1000000 100000 "$runs")"
echo "bench: timing at the bounds, $runs rounds" >&2
load="$(cut -d' ' -f1-3 /proc/loadavg)"
rounds="$(time_rounds bounds)"

{
  echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores, $(lscpu | sed -n 's/^Model name: *//p' | head -1)," \
       "load average $load before the runs."
  echo
  awk -v b="$base_instructions" -v n="$now_instructions" -v mb="$(size_mb tenth)" 'BEGIN {
    printf "Instructions executed, tenth inputs (%d MB): a92550d %.3f G, now %.3f G, ratio %.3f\n",
      mb, b / 1e9, n / 1e9, n / b }'
  printf '%s\n' "$rounds" | awk -v mb="$(size_mb bounds)" '
    { user[$1] = $3; sys[$1] = $4; wall[$1] = $2; peak[$1] = $5 }
    END {
      printf "User CPU at the bounds (%d MB), least of %d alternating runs: a92550d %.2f s, now %.2f s, ratio %.3f\n\n",
        mb, '"$runs"', user["baseline"], user["now"], (user["baseline"] > 0 ? user["now"] / user["baseline"] : 0)
      print "| Run, at the bounds | User CPU | System CPU | Wall | Peak memory |"
      print "|---|---|---|---|---|"
      split("baseline now cp dd", order, " ")
      names["baseline"] = "conversion, a92550d"; names["now"] = "conversion, now"
      names["cp"] = "`cp` of both inputs"; names["dd"] = "`dd bs=256K` of both inputs"
      for (i = 1; i <= 4; ++i) {
        k = order[i]
        printf "| %s | %.2f s | %.2f s | %.2f s | %.1f MiB |\n", names[k], user[k], sys[k], wall[k], peak[k] / 1024
      }
    }'
  echo
  echo "The conversion in memory, no system calls (tenth inputs, least of $runs runs):"
  echo
  printf '%s\n' "$in_memory" | sed 's/^/- /'
} | tee "$results"

if $micro; then
  "$build_dir/bench/micro_bench"
fi
