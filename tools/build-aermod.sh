#!/usr/bin/env bash
# Builds every AERMOD release (21112 and later) whose sources SOURCE_DIR holds, with gfortran, as
# OUTPUT_DIR/<release>/aermod, for the tests that run the dispersion model on the .SFC and .PFL
# files that AERMET makes from korvadelin-aermet's files. An executable already there is kept, so
# OUTPUT_DIR works as a cache.
#
#   tools/build-aermod.sh SOURCE_DIR OUTPUT_DIR
#
# SOURCE_DIR holds source archives (*.zip, *.tar.gz, *.tgz) as EPA distributes them, under any
# name, and may hold already unpacked source folders (or be one). Each is unpacked or copied into
# a scratch directory that is removed afterwards. The release is read from the sources, never
# from the archive's name: modules.f sets DATA VERSN /'21112'/. Sources without it are named in
# one line and skipped; finding no release at all is an error.
set -euo pipefail

# shellcheck source=SCRIPTDIR/source-archives.sh
. "$(dirname "$0")/source-archives.sh"
start_build AERMOD "$@"
jobs=${AERMOD_BUILD_JOBS:-2}

# release_in MODULES: the release that modules.f names, outside fixed-form comment lines (C, c,
# * or ! in column 1).
release_in() {
  release_of VERSN "$1" '^[Cc*!]'
}

find_sources release_in "no modules.f with VERSN" modules.f

# The units of the release's gfortran batch file, in its order, with its -O2 but dynamically
# linked. modules.f holds every module the other units use, so it comes first; the units after it
# depend only on its .mod files and are compiled side by side.
build() {
  local release=$1 dir=$2 modules=$3 log=$scratch/$1.log
  local units=()
  batch_units units "$dir" 'gfortran*aermod*.bat' f modules
  if [ ${#units[@]} -eq 0 ]; then
    # No batch file that can be read: every other unit of the folder.
    mapfile -t units < <(cd "$dir" && find . -maxdepth 1 -type f -name '*.f' ! -iname modules.f |
                           sed 's|^\./||; s|\.f$||' | sort)
  fi
  run "$log" "$dir" "$fc" -c -O2 "$modules"
  run "$log" "$dir" xargs -P "$jobs" -n 1 "$fc" -c -O2 < <(printf '%s.f\n' "${units[@]}")
  run "$log" "$dir" "$fc" -O2 "${link_flags[@]}" -o "aermod$exe_suffix" "${modules%.*}.o" \
    "${units[@]/%/.o}"
  install -m 0755 "$dir/aermod$exe_suffix" "$output_dir/$release/aermod$exe_suffix"
}

build_releases build
