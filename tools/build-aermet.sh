#!/usr/bin/env bash
# Builds the AERMET releases 11059, 16216 and 24142 from their source archives with gfortran, as
# OUTPUT_DIR/<release>/aermet, for the tests of korvadelin-aermet against the program that reads
# its files. A release whose executable is already there is skipped, so OUTPUT_DIR works as a
# cache. The archives are unpacked into a scratch directory that is removed afterwards.
#
#   tools/build-aermet.sh SOURCE_DIR OUTPUT_DIR
#
# SOURCE_DIR holds aermet-11059-src.tar.gz, aermet-16216-src.tar.gz and aermet-24142-src.zip.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 SOURCE_DIR OUTPUT_DIR" >&2
  exit 2
fi
source_dir=$(cd "$1" && pwd)
mkdir -p "$2"
output_dir=$(cd "$2" && pwd)
jobs=${AERMET_BUILD_JOBS:-2}

command -v gfortran >/dev/null || { echo "gfortran is not installed (Debian package gfortran)" >&2; exit 1; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/aermet-build.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# 11059 and 16216: Fortran 77 with their own makefiles, used as they are.
build_with_makefile() {
  local release=$1
  local archive=$source_dir/aermet-$release-src.tar.gz
  tar -xzf "$archive" -C "$scratch"
  local dir=$scratch/aermet-$release
  # The table of ASOS commission dates (11059, 16216) is one module of data that the makefiles'
  # -O2 takes minutes over; it is compiled first with checks but without optimisation, which
  # changes nothing it holds, and make then takes it as built.
  local table
  for table in "$dir"/mod_AsosCommDates.for "$dir"/mod_AsosCommDates.FOR; do
    [ -f "$table" ] || continue
    (cd "$dir" && gfortran -c -fcheck=all -g -fbacktrace -O0 "$(basename "$table")" \
       -o mod_AsosCommDates.o) >"$scratch/$release.log" 2>&1 ||
      { tail -n 30 "$scratch/$release.log" >&2; return 1; }
  done
  make -s -C "$dir" -j"$jobs" all >>"$scratch/$release.log" 2>&1 ||
    { tail -n 30 "$scratch/$release.log" >&2; return 1; }
  install -m 0755 "$scratch/aermet-$release/aermet" "$output_dir/$release/aermet"
}

# 24142: Fortran 2008 modules that must be compiled in dependency order (the order of the
# release's gfortran batch file), with its language flags but dynamically linked.
build_24142() {
  local dir=$scratch/aermet_source_code_24142
  unzip -q -o "$source_dir/aermet-24142-src.zip" -d "$scratch"
  local flags=(-O2 -std=f2008 -ffree-form -Wno-compare-reals -Wno-character-truncation)
  local units=(mod_file_units mod_main1 mod_upperair mod_surface mod_onsite mod_pbl mod_read_input
               mod_reports mod_misc aermet)
  local objects=()
  for unit in "${units[@]}"; do
    (cd "$dir" && gfortran -c "${flags[@]}" "$unit.f90") >>"$scratch/24142.log" 2>&1 ||
      { tail -n 30 "$scratch/24142.log" >&2; return 1; }
    objects+=("$unit.o")
  done
  (cd "$dir" && gfortran -O2 -o aermet "${objects[@]}") >>"$scratch/24142.log" 2>&1 ||
    { tail -n 30 "$scratch/24142.log" >&2; return 1; }
  install -m 0755 "$dir/aermet" "$output_dir/24142/aermet"
}

for release in 11059 16216 24142; do
  if [ -x "$output_dir/$release/aermet" ]; then
    echo "AERMET $release: already built in $output_dir/$release"
    continue
  fi
  mkdir -p "$output_dir/$release"
  echo "AERMET $release: building..."
  start=$SECONDS
  if [ "$release" = 24142 ]; then build_24142; else build_with_makefile "$release"; fi
  echo "AERMET $release: built in $((SECONDS - start)) s -> $output_dir/$release/aermet"
done
