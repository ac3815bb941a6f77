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

if [ $# -ne 2 ]; then
  echo "usage: $0 SOURCE_DIR OUTPUT_DIR" >&2
  exit 2
fi
source_dir=$(cd "$1" && pwd)
mkdir -p "$2"
output_dir=$(cd "$2" && pwd)
jobs=${AERMET_BUILD_JOBS:-2}

# require COMMAND PACKAGE: stops with one line when COMMAND is missing.
require() {
  command -v "$1" >/dev/null ||
    { echo "$1 is not installed (Debian package $2)" >&2; exit 1; }
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/aermet-build.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# The candidates: archives and folders in SOURCE_DIR, and SOURCE_DIR itself when it is an
# unpacked source folder.
shopt -s nullglob nocaseglob
archives=("$source_dir"/*.zip "$source_dir"/*.tar.gz "$source_dir"/*.tgz)
shopt -u nocaseglob
folders=()
for entry in "$source_dir"/*/; do folders+=("${entry%/}"); done
shopt -u nullglob
self_is_source=false
if [ -n "$(find "$source_dir" -maxdepth 1 -type f \( -iname block1.inc -o -iname mod_main1.f90 \) \
             -print -quit)" ]; then
  self_is_source=true
fi
for archive in "${archives[@]}"; do
  case ${archive,,} in
    *.zip) require unzip unzip ;;
    *) require tar tar ;;
  esac
done

# unpack SOURCE DEST: unpacks an archive into DEST, or copies a folder there.
unpack() {
  mkdir -p "$2"
  if [ -d "$1" ]; then
    cp -R "$1"/. "$2"
  else
    case ${1,,} in
      # unzip's status 1 is a warning (such as a path with backslashes) after a complete unpack.
      *.zip) unzip -q -o "$1" -d "$2" >/dev/null 2>&1 || [ $? -eq 1 ] ;;
      *) tar -xzf "$1" -C "$2" 2>/dev/null ;;
    esac
  fi
}

# release_of VARIABLE FILE COMMENT: the release that FILE names, the five digits between quotes
# assigned to VARIABLE, outside the comment lines that COMMENT (a grep pattern) matches.
release_of() {
  local variable=$1 file=$2 comment=$3
  tr -d '\r' <"$file" | grep -v "$comment" |
    sed -nE "s/.*\\b${variable}[[:space:]]*(=|\\/)[[:space:]]*['\"][[:space:]]*([0-9]{5})[[:space:]]*['\"].*/\\2/Ip" |
    head -n 1
}

# Identifies the source trees under each unpacked candidate. Fills release_dir, release_line and
# release_from, keyed by release; the first tree of a release is the one built.
declare -A release_dir=() release_line=() release_from=()
identify() {
  local root=$1 name=$2 found=false marker dir release line
  while IFS= read -r -d '' marker; do
    dir=$(dirname "$marker")
    case ${marker##*/} in
      # Fixed form: a comment has C, c, * or ! in column 1. Free form: ! starts it.
      [Bb][Ll][Oo][Cc][Kk]1.[Ii][Nn][Cc])
        release=$(release_of VERSNO "$marker" '^[Cc*!]'); line=f77 ;;
      *) release=$(release_of versn "$marker" '^[[:space:]]*!'); line=f2008 ;;
    esac
    [ -n "$release" ] || continue
    found=true
    if [ -n "${release_dir[$release]:-}" ]; then
      echo "AERMET $release: also in $name; the one in ${release_from[$release]} is used"
      continue
    fi
    release_dir[$release]=$dir
    release_line[$release]=$line
    release_from[$release]=$name
  done < <(find "$root" -type f \( -iname block1.inc -o -iname mod_main1.f90 \) -print0 | sort -z)
  $found ||
    echo "AERMET: skipping $name: no AERMET sources recognised in it (neither a BLOCK1.INC" \
         "with VERSNO nor a mod_main1.f90 with versn)"
}

count=0
for candidate in "${archives[@]}" "${folders[@]}"; do
  count=$((count + 1))
  root=$scratch/src/$count
  if ! unpack "$candidate" "$root"; then
    echo "AERMET: skipping ${candidate##*/}: it cannot be unpacked"
    continue
  fi
  identify "$root" "${candidate##*/}"
done
if $self_is_source; then
  count=$((count + 1))
  root=$scratch/src/$count
  mkdir -p "$root"
  find "$source_dir" -maxdepth 1 -type f ! -iname '*.zip' ! -iname '*.tar.gz' ! -iname '*.tgz' \
    -exec cp -t "$root" {} +
  identify "$root" "$source_dir"
fi

if [ ${#release_dir[@]} -eq 0 ]; then
  echo "AERMET: no AERMET sources recognised in $source_dir (*.zip, *.tar.gz, *.tgz, folders)" >&2
  exit 1
fi

# run LOG DIR COMMAND...: runs COMMAND in DIR with its output in LOG; on failure, shows the end
# of LOG and stops.
run() {
  local log=$1 dir=$2
  shift 2
  (cd "$dir" && "$@") >>"$log" 2>&1 || { tail -n 30 "$log" >&2; exit 1; }
}

# Fortran 77 (11059, 16216): the release's own makefile, used as it is.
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
    run "$log" "$dir" gfortran -c -fcheck=all -g -fbacktrace -O0 "$(basename "$table")" \
      -o mod_AsosCommDates.o
  done
  run "$log" "$dir" make -s -f "$(basename "$makefile")" -j"$jobs" all
  local program
  for program in "$dir"/aermet "$dir"/aermet.exe ""; do
    [ -f "$program" ] && break
  done
  if [ -z "$program" ]; then
    echo "AERMET $release: the makefile made no aermet executable" >&2
    exit 1
  fi
  install -m 0755 "$program" "$output_dir/$release/aermet"
}

# Fortran 2008 (24142 and later): modules that must be compiled in dependency order, the order
# of the release's gfortran batch file, with its language flags but dynamically linked.
build_f2008() {
  local release=$1 dir=$2 log=$scratch/$1.log
  local flags=(-O2 -std=f2008 -ffree-form -Wno-compare-reals -Wno-character-truncation)
  local units=() unit bat
  bat=$(find "$dir" -maxdepth 1 -type f -iname 'gfortran*aermet*.bat' | sort | head -n 1)
  if [ -n "$bat" ]; then
    # The units of its "gfortran -c ... UNIT.f90" lines, in their order.
    mapfile -t units < <(tr -d '\r' <"$bat" | awk '
      tolower($1) == "gfortran" {
        compile = 0
        for (i = 2; i <= NF; i++) if ($i == "-c") compile = 1
        if (compile) for (i = 2; i <= NF; i++) if (tolower($i) ~ /\.f90$/) print substr($i, 1, length($i) - 4)
      }')
    for unit in "${units[@]}"; do
      [ -f "$dir/$unit.f90" ] || { units=(); break; }
    done
  fi
  if [ ${#units[@]} -eq 0 ]; then
    # No batch file that can be read: the order of 24142's.
    units=(mod_file_units mod_main1 mod_upperair mod_surface mod_onsite mod_pbl mod_read_input
           mod_reports mod_misc aermet)
  fi
  for unit in "${units[@]}"; do
    run "$log" "$dir" gfortran -c "${flags[@]}" "$unit.f90"
  done
  run "$log" "$dir" gfortran -O2 -o aermet "${units[@]/%/.o}"
  install -m 0755 "$dir/aermet" "$output_dir/$release/aermet"
}

for release in $(printf '%s\n' "${!release_dir[@]}" | sort -n); do
  if [ -x "$output_dir/$release/aermet" ]; then
    echo "AERMET $release: already built in $output_dir/$release"
    continue
  fi
  require gfortran gfortran
  mkdir -p "$output_dir/$release"
  echo "AERMET $release: building from ${release_from[$release]}..."
  start=$SECONDS
  "build_${release_line[$release]}" "$release" "${release_dir[$release]}"
  echo "AERMET $release: built in $((SECONDS - start)) s -> $output_dir/$release/aermet"
done
