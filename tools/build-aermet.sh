#!/usr/bin/env bash
# Builds every AERMET release whose sources SOURCE_DIR holds, with gfortran, as
# OUTPUT_DIR/<release>/aermet, for the tests of korvadelin-aermet against the program that reads
# its files. A release whose executable is already there is skipped, so OUTPUT_DIR works as a
# cache.
#
#   tools/build-aermet.sh SOURCE_DIR OUTPUT_DIR
#
# SOURCE_DIR holds source archives (*.zip, *.tar.gz, *.tgz) as EPA distributes them, under any
# name, and may hold already unpacked source folders (or be one). Each is unpacked or copied into
# a scratch directory that is removed afterwards; the release and the code line are read from the
# sources, never from the archive's name:
#   - Fortran 77 (11059, 16216): BLOCK1.INC sets DATA VERSNO/' 16216'/; built with its makefile.
#   - Fortran 2008 (24142 and later): mod_main1.f90 sets versn='24142'; the modules are compiled
#     in the order of the release's gfortran-aermet*.bat.
# Sources that are neither are named in one line and skipped; finding no release at all is an
# error.
set -euo pipefail

# shellcheck source=SCRIPTDIR/source-archives.sh
. "$(dirname "$0")/source-archives.sh"
start_build AERMET "$@"
jobs=${AERMET_BUILD_JOBS:-2}

# is_f77 MARKER: whether MARKER is a BLOCK1.INC, the mark of the Fortran 77 code line.
is_f77() {
  local name=${1##*/}
  [ "${name,,}" = block1.inc ]
}

# release_in MARKER: the release that BLOCK1.INC (fixed form: a comment has C, c, * or ! in
# column 1) or mod_main1.f90 (free form: ! starts a comment) names.
release_in() {
  if is_f77 "$1"; then
    release_of VERSNO "$1" '^[Cc*!]'
  else
    release_of versn "$1" '^[[:space:]]*!'
  fi
}

find_sources release_in "neither a BLOCK1.INC with VERSNO nor a mod_main1.f90 with versn" \
  block1.inc mod_main1.f90

# Fortran 77 (11059, 16216): the release's own makefile, given the compiler (FC) and link flags.
build_f77() {
  local release=$1 dir=$2 log=$scratch/$1.log
  require make make
  local makefile
  makefile=$(find "$dir" -maxdepth 1 -type f -iname makefile -print -quit)
  if [ -z "$makefile" ]; then
    echo "AERMET $release: no makefile beside BLOCK1.INC in ${release_from[$release]}" >&2
    exit 1
  fi
  # The table of ASOS commission dates (11059, 16216) is one module of data that the makefiles'
  # -O2 takes minutes over; it is compiled first with checks but without optimisation, which
  # changes nothing it holds, and make then takes it as built.
  local table
  for table in "$dir"/mod_AsosCommDates.for "$dir"/mod_AsosCommDates.FOR; do
    [ -f "$table" ] || continue
    run "$log" "$dir" "$fc" -c -fcheck=all -g -fbacktrace -O0 "$(basename "$table")" \
      -o mod_AsosCommDates.o
  done
  # The compiler and its link flags given to make: its own FC and LDFLAGS name gfortran and none.
  run "$log" "$dir" make -s -f "$(basename "$makefile")" -j"$jobs" FC="$fc" LDFLAGS="${link_flags[*]}" all
  local program
  for program in "$dir"/aermet "$dir"/aermet.exe ""; do
    [ -f "$program" ] && break
  done
  if [ -z "$program" ]; then
    echo "AERMET $release: the makefile made no aermet executable" >&2
    exit 1
  fi
  install -m 0755 "$program" "$output_dir/$release/aermet$exe_suffix"
}

# Fortran 2008 (24142 and later): modules that must be compiled in dependency order, the order
# of the release's gfortran batch file, with its language flags but dynamically linked.
build_f2008() {
  local release=$1 dir=$2 log=$scratch/$1.log
  local flags=(-O2 -std=f2008 -ffree-form -Wno-compare-reals -Wno-character-truncation)
  local units=() unit
  batch_units units "$dir" 'gfortran*aermet*.bat' f90
  if [ ${#units[@]} -eq 0 ]; then
    # No batch file that can be read: the order of 24142's.
    units=(mod_file_units mod_main1 mod_upperair mod_surface mod_onsite mod_pbl mod_read_input
           mod_reports mod_misc aermet)
  fi
  for unit in "${units[@]}"; do
    run "$log" "$dir" "$fc" -c "${flags[@]}" "$unit.f90"
  done
  run "$log" "$dir" "$fc" -O2 "${link_flags[@]}" -o "aermet$exe_suffix" "${units[@]/%/.o}"
  install -m 0755 "$dir/aermet$exe_suffix" "$output_dir/$release/aermet$exe_suffix"
}

# build_release RELEASE DIR MARKER: builds RELEASE in the code line that MARKER marks.
build_release() {
  if is_f77 "$3"; then
    build_f77 "$1" "$2"
  else
    build_f2008 "$1" "$2"
  fi
}

build_releases build_release
