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

if [ $# -ne 2 ]; then
  echo "usage: $0 SOURCE_DIR OUTPUT_DIR" >&2
  exit 2
fi
source_dir=$(cd "$1" && pwd)
mkdir -p "$2"
output_dir=$(cd "$2" && pwd)
jobs=${AERMOD_BUILD_JOBS:-2}

# require COMMAND PACKAGE: stops with one line when COMMAND is missing.
require() {
  command -v "$1" >/dev/null ||
    { echo "$1 is not installed (Debian package $2)" >&2; exit 1; }
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/aermod-build.XXXXXX")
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
if [ -n "$(find "$source_dir" -maxdepth 1 -type f -iname modules.f -print -quit)" ]; then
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

# release_of FILE: the release that modules.f names, the five digits between quotes given to
# VERSN, outside fixed-form comment lines (C, c, * or ! in column 1).
release_of() {
  tr -d '\r' <"$1" | grep -v '^[Cc*!]' |
    sed -nE "s/.*\\bVERSN[[:space:]]*(=|\\/)[[:space:]]*['\"][[:space:]]*([0-9]{5})[[:space:]]*['\"].*/\\2/Ip" |
    head -n 1
}

# Identifies the source trees under each unpacked candidate. Fills release_file (its modules.f)
# and release_from (the archive or folder),
# keyed by release; the first tree of a release is the one built.
declare -A release_file=() release_from=()
identify() {
  local root=$1 name=$2 found=false marker release
  while IFS= read -r -d '' marker; do
    release=$(release_of "$marker")
    [ -n "$release" ] || continue
    found=true
    if [ -n "${release_file[$release]:-}" ]; then
      echo "AERMOD $release: also in $name; the one in ${release_from[$release]} is used"
      continue
    fi
    release_file[$release]=$marker
    release_from[$release]=$name
  done < <(find "$root" -type f -iname modules.f -print0 | sort -z)
  $found ||
    echo "AERMOD: skipping $name: no AERMOD sources recognised in it (no modules.f with VERSN)"
}

count=0
for candidate in "${archives[@]}" "${folders[@]}"; do
  count=$((count + 1))
  root=$scratch/src/$count
  if ! unpack "$candidate" "$root"; then
    echo "AERMOD: skipping ${candidate##*/}: it cannot be unpacked"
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

if [ ${#release_file[@]} -eq 0 ]; then
  echo "AERMOD: no AERMOD sources recognised in $source_dir (*.zip, *.tar.gz, *.tgz, folders)" >&2
  exit 1
fi

# run LOG DIR COMMAND...: runs COMMAND in DIR with its output in LOG; on failure, shows the end
# of LOG and stops.
run() {
  local log=$1 dir=$2
  shift 2
  (cd "$dir" && "$@") >>"$log" 2>&1 || { tail -n 30 "$log" >&2; exit 1; }
}

# The units of the release's gfortran batch file, in its order, with its -O2 but dynamically
# linked. modules.f holds every module the other units use, so it comes first; the units after it
# depend only on its .mod files and are compiled side by side.
build() {
  local release=$1 dir=$2 modules=$3 log=$scratch/$1.log
  local units=() unit bat
  bat=$(find "$dir" -maxdepth 1 -type f -iname 'gfortran*aermod*.bat' | sort | head -n 1)
  if [ -n "$bat" ]; then
    # The units of its "gfortran -c ... UNIT.f" lines, in their order, but modules.
    mapfile -t units < <(tr -d '\r' <"$bat" | awk '
      tolower($1) == "gfortran" {
        compile = 0
        for (i = 2; i <= NF; i++) if ($i == "-c") compile = 1
        if (compile) for (i = 2; i <= NF; i++) if (tolower($i) ~ /\.f$/) print substr($i, 1, length($i) - 2)
      }' | grep -vix 'modules')
    for unit in "${units[@]}"; do
      [ -f "$dir/$unit.f" ] || { units=(); break; }
    done
  fi
  if [ ${#units[@]} -eq 0 ]; then
    # No batch file that can be read: every other unit of the folder.
    mapfile -t units < <(cd "$dir" && find . -maxdepth 1 -type f -name '*.f' ! -iname modules.f |
                           sed 's|^\./||; s|\.f$||' | sort)
  fi
  run "$log" "$dir" gfortran -c -O2 "$modules"
  run "$log" "$dir" xargs -P "$jobs" -n 1 gfortran -c -O2 < <(printf '%s.f\n' "${units[@]}")
  run "$log" "$dir" gfortran -O2 -o aermod "${modules%.*}.o" "${units[@]/%/.o}"
  install -m 0755 "$dir/aermod" "$output_dir/$release/aermod"
}

for release in $(printf '%s\n' "${!release_file[@]}" | sort -n); do
  if [ -x "$output_dir/$release/aermod" ]; then
    echo "AERMOD $release: already built in $output_dir/$release"
    continue
  fi
  require gfortran gfortran
  mkdir -p "$output_dir/$release"
  echo "AERMOD $release: building from ${release_from[$release]}..."
  start=$SECONDS
  build "$release" "$(dirname "${release_file[$release]}")" "$(basename "${release_file[$release]}")"
  echo "AERMOD $release: built in $((SECONDS - start)) s -> $output_dir/$release/aermod"
done
