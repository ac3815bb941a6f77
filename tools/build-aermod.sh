#!/usr/bin/env bash
# Builds AERMOD 21112 from its source archive with gfortran, as OUTPUT_DIR/21112/aermod, for the
# tests that run the dispersion model on the .SFC and .PFL files that AERMET makes from
# korvadelin-aermet's files. An executable already there is kept, so OUTPUT_DIR works as a cache.
# The archive is unpacked into a scratch directory that is removed afterwards.
#
#   tools/build-aermod.sh SOURCE_DIR OUTPUT_DIR
#
# SOURCE_DIR holds aermod-21112-src.tar.gz.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 SOURCE_DIR OUTPUT_DIR" >&2
  exit 2
fi
source_dir=$(cd "$1" && pwd)
mkdir -p "$2"
output_dir=$(cd "$2" && pwd)
jobs=${AERMOD_BUILD_JOBS:-2}
release=21112

if [ -x "$output_dir/$release/aermod" ]; then
  echo "AERMOD $release: already built in $output_dir/$release"
  exit 0
fi

command -v gfortran >/dev/null || { echo "gfortran is not installed (Debian package gfortran)" >&2; exit 1; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/aermod-build.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
log=$scratch/$release.log

echo "AERMOD $release: building..."
start=$SECONDS
tar -xzf "$source_dir/aermod-$release-src.tar.gz" -C "$scratch"
dir=$scratch/aermod_source_code_$release

# The order of the release's gfortran batch file, with its -O2 but dynamically linked. modules.f
# holds every module the other units use, so it comes first; the units after it depend only on
# its .mod files and are compiled side by side.
units=(grsm aermod setup coset soset reset meset ouset inpsum metext iblval siggrid tempgrid
       windgrid calc1 calc2 prise prime sigmas pitarea uninam output evset evcalc evoutput rline
       bline)
fail() { tail -n 30 "$log" >&2; exit 1; }
(cd "$dir" && gfortran -c -O2 modules.f) >>"$log" 2>&1 || fail
(cd "$dir" && printf '%s.f\n' "${units[@]}" | xargs -P "$jobs" -n 1 gfortran -c -O2) \
  >>"$log" 2>&1 || fail
(cd "$dir" && gfortran -O2 -o aermod modules.o "${units[@]/%/.o}") >>"$log" 2>&1 || fail

mkdir -p "$output_dir/$release"
install -m 0755 "$dir/aermod" "$output_dir/$release/aermod"
echo "AERMOD $release: built in $((SECONDS - start)) s -> $output_dir/$release/aermod"
