#!/usr/bin/env bash
# The conversion benchmark. Builds the bench preset, writes deterministic inputs at the record
# bounds (10,000,000 upper-air and 1,000,000 surface records) into the build tree once, checks
# that the program's outputs equal those of the general-walk reference build byte for byte, then
# times the whole conversion as a process against the yardstick of copying both inputs with cp to
# the same file system: three runs each, medians. The same for inputs ten times smaller.
#
#   bench/run.sh [--micro]     --micro also runs the Google Benchmark micro-benchmarks
#
# Needs cmake, g++, libbenchmark-dev and time (/usr/bin/time). The figures are printed and
# written to build-bench/bench-results.md, ready for the README's performance section.
set -euo pipefail

source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$source_dir/build-bench"
data_dir="$build_dir/bench-data"
results="$build_dir/bench-results.md"
runs=3
micro=false
[ "${1:-}" = "--micro" ] && micro=true

for tool in cmake /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is missing (apt-get install cmake time)" >&2; exit 1; }
done

cd "$source_dir"
cmake --workflow --preset bench >/dev/null
program="$build_dir/korvadelin"
reference="$build_dir/bench/korvadelin-general"
make_inputs="$build_dir/bench/make_inputs"
mkdir -p "$data_dir"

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

# Runs "$@" under /usr/bin/time -v; prints "wall user system peak_kib". CPU time (user and
# system) is shown beside wall time: on a shared machine it is the steadier figure.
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

convert() {  # program name: one conversion into fresh output files
  rm -f "$data_dir/$2-sf.out" "$data_dir/$2-up.out"
  measure "$1" "$data_dir/$2-sf.txt" "$data_dir/$2-up.txt" "$data_dir/$2-sf.out" \
    "$data_dir/$2-up.out" 23.5 120.25 31.6
}

copy() {  # name: both inputs copied with cp into fresh files on the same file system
  rm -f "$data_dir/$1-sf.copy" "$data_dir/$1-up.copy"
  measure sh -c "cp '$data_dir/$1-up.txt' '$data_dir/$1-up.copy' && cp '$data_dir/$1-sf.txt' '$data_dir/$1-sf.copy'"
}

# The median of the lines on standard input, by their first field.
median() { sort -n | sed -n "$(((runs + 1) / 2))p"; }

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

# Time by time, conversion and copy alternate, so that a change of load hits both alike.
time_both() {  # name
  local conversions="" copies=""
  cat "$data_dir/$1-up.txt" "$data_dir/$1-sf.txt" >/dev/null  # both inputs in the page cache
  for _ in $(seq "$runs"); do
    conversions+="$(convert "$program" "$1")"$'\n'
    copies+="$(copy "$1")"$'\n'
  done
  rm -f "$data_dir/$1"-*.copy "$data_dir/$1"-*.out
  local conversion copying bytes
  conversion="$(printf '%s' "$conversions" | median)"
  copying="$(printf '%s' "$copies" | median)"
  bytes=$(($(stat -c %s "$data_dir/$1-up.txt") + $(stat -c %s "$data_dir/$1-sf.txt")))
  read -r c_wall c_user c_system c_peak <<<"$conversion"
  read -r y_wall y_user y_system _ <<<"$copying"
  awk -v name="$1" -v bytes="$bytes" -v cw="$c_wall" -v cu="$c_user" -v cs="$c_system" \
      -v cp="$c_peak" -v yw="$y_wall" -v yu="$y_user" -v ys="$y_system" 'BEGIN {
    cc = cu + cs; yc = yu + ys
    printf "| %s | %.0f MB | %.2f s | %.2f s | %.2f s | %.2f s | %.1f | %.1f | %.0f MB/s | %.1f MiB |\n",
      name, bytes / 1e6, cw, cc, yw, yc, (yw > 0 ? cw / yw : 0), (yc > 0 ? cc / yc : 0),
      (cw > 0 ? bytes / 1e6 / cw : 0), cp / 1024 }'
}

check_equal tenth
check_equal bounds
echo "bench: timing, $runs runs each" >&2
load="$(cut -d' ' -f1-3 /proc/loadavg)"
rows="$(time_both bounds)"$'\n'"$(time_both tenth)"

{
  echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores, $(lscpu | sed -n 's/^Model name: *//p' | head -1)," \
       "load average $load before the runs; medians of $runs runs."
  echo
  echo "| Inputs | Size | Conversion, wall | Conversion, CPU | Copy, wall | Copy, CPU |" \
       "Ratio, wall | Ratio, CPU | Throughput | Peak memory |"
  echo "|---|---|---|---|---|---|---|---|---|---|"
  printf '%s\n' "$rows"
} | tee "$results"

if $micro; then
  "$build_dir/bench/micro_bench"
fi
