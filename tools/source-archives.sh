# shellcheck shell=bash
# What tools/build-aermet.sh and tools/build-aermod.sh share, sourced by both after
# `set -euo pipefail`: reading SOURCE_DIR and OUTPUT_DIR, a scratch directory removed on exit,
# finding the releases in the source archives and folders of SOURCE_DIR (or SOURCE_DIR itself),
# and building each release not yet in OUTPUT_DIR. A script calls, in this order:
#
#   start_build PROGRAM "$@"                   program, source_dir, output_dir, scratch
#   find_sources RELEASE_IN WANTED MARKER...   release_marker and release_from, by release
#   build_releases BUILD                       OUTPUT_DIR/<release>/<program in lower case>
#
# PROGRAM names the program in messages (AERMET); MARKER is the name of a file that marks a
# source folder, in any case (modules.f); RELEASE_IN MARKER_FILE, a function of the script,
# prints the release that MARKER_FILE names, or nothing; WANTED says in a message what was looked
# for; BUILD RELEASE DIR MARKER, a function of the script, builds the release whose marker file
# MARKER is in DIR. Messages start with PROGRAM; the scratch directory is PROGRAM's in lower
# case followed by -build. For those functions it also provides require, release_of (the release
# a source file assigns to a variable), run (a build step, its output logged) and batch_units
# (the units a release's gfortran batch file compiles, in order).

# The Fortran compiler: FC, or gfortran. A compiler for Windows (FC=x86_64-w64-mingw32-gfortran)
# makes <program>.exe, linked statically so that it runs without the compiler's DLLs; that is how
# the Windows tests run AERMET and AERMOD under Wine.
fc=${FC:-gfortran}
fc_package=gfortran
exe_suffix=
link_flags=()
case $("$fc" -dumpmachine 2>/dev/null || true) in
  *mingw*) exe_suffix=.exe link_flags=(-static) fc_package=gfortran-mingw-w64-x86-64 ;;
esac

# Filled by find_sources, keyed by release: the path of the marker file in the scratch directory
# and the archive or folder it came from. The first source tree of a release is the one built.
declare -A release_marker=() release_from=()

# start_build PROGRAM SOURCE_DIR OUTPUT_DIR: checks the arguments, makes OUTPUT_DIR and the
# scratch directory.
start_build() {
  if [ $# -ne 3 ]; then
    echo "usage: $0 SOURCE_DIR OUTPUT_DIR" >&2
    exit 2
  fi
  program=$1
  source_dir=$(cd "$2" && pwd)
  mkdir -p "$3"
  output_dir=$(cd "$3" && pwd)
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/${program,,}-build.XXXXXX")
  trap 'rm -rf "$scratch"' EXIT
}

# require COMMAND PACKAGE: stops with one line when COMMAND is missing.
require() {
  command -v "$1" >/dev/null ||
    { echo "$1 is not installed (Debian package $2)" >&2; exit 1; }
}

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

# identify ROOT NAME RELEASE_IN WANTED MARKER_TEST...: records the source trees under ROOT, the
# unpacked NAME, that MARKER_TEST (find's tests) finds and RELEASE_IN gives a release.
identify() {
  local root=$1 name=$2 release_in=$3 wanted=$4 found=false marker release
  shift 4
  while IFS= read -r -d '' marker; do
    release=$("$release_in" "$marker")
    [ -n "$release" ] || continue
    found=true
    if [ -n "${release_marker[$release]:-}" ]; then
      echo "$program $release: also in $name; the one in ${release_from[$release]} is used"
      continue
    fi
    release_marker[$release]=$marker
    release_from[$release]=$name
  done < <(find "$root" -type f \( "$@" \) -print0 | sort -z)
  $found ||
    echo "$program: skipping $name: no $program sources recognised in it ($wanted)"
}

# find_sources RELEASE_IN WANTED MARKER...: unpacks and identifies the candidates, the archives
# and folders in SOURCE_DIR and SOURCE_DIR itself when a MARKER is in it; stops when none holds
# a release.
find_sources() {
  local release_in=$1 wanted=$2 tests=() marker
  shift 2
  for marker; do tests+=(${tests[0]+-o} -iname "$marker"); done
  local archives folders entry archive
  shopt -s nullglob nocaseglob
  archives=("$source_dir"/*.zip "$source_dir"/*.tar.gz "$source_dir"/*.tgz)
  shopt -u nocaseglob
  folders=()
  for entry in "$source_dir"/*/; do folders+=("${entry%/}"); done
  shopt -u nullglob
  local self_is_source=false
  if [ -n "$(find "$source_dir" -maxdepth 1 -type f \( "${tests[@]}" \) -print -quit)" ]; then
    self_is_source=true
  fi
  for archive in "${archives[@]}"; do
    case ${archive,,} in
      *.zip) require unzip unzip ;;
      *) require tar tar ;;
    esac
  done

  local count=0 candidate root
  for candidate in "${archives[@]}" "${folders[@]}"; do
    count=$((count + 1))
    root=$scratch/src/$count
    if ! unpack "$candidate" "$root"; then
      echo "$program: skipping ${candidate##*/}: it cannot be unpacked"
      continue
    fi
    identify "$root" "${candidate##*/}" "$release_in" "$wanted" "${tests[@]}"
  done
  if $self_is_source; then
    count=$((count + 1))
    root=$scratch/src/$count
    mkdir -p "$root"
    find "$source_dir" -maxdepth 1 -type f ! -iname '*.zip' ! -iname '*.tar.gz' ! -iname '*.tgz' \
      -exec cp -t "$root" {} +
    identify "$root" "$source_dir" "$release_in" "$wanted" "${tests[@]}"
  fi

  if [ ${#release_marker[@]} -eq 0 ]; then
    echo "$program: no $program sources recognised in $source_dir (*.zip, *.tar.gz, *.tgz," \
         "folders)" >&2
    exit 1
  fi
}

# run LOG DIR COMMAND...: runs COMMAND in DIR with its output in LOG; on failure, shows the end
# of LOG and stops.
run() {
  local log=$1 dir=$2
  shift 2
  (cd "$dir" && "$@") >>"$log" 2>&1 || { tail -n 30 "$log" >&2; exit 1; }
}

# batch_units ARRAY DIR PATTERN EXT [SKIP]: sets ARRAY to the units that the first batch file in
# DIR whose name matches PATTERN compiles, the UNIT of each "gfortran -c ... UNIT.EXT" in their
# order, but SKIP (in any case); empties it when there is no such file or a unit is not in DIR.
batch_units() {
  local -n list=$1
  local dir=$2 pattern=$3 ext=$4 skip=${5:-} bat unit
  list=()
  bat=$(find "$dir" -maxdepth 1 -type f -iname "$pattern" | sort | head -n 1)
  [ -n "$bat" ] || return 0
  mapfile -t list < <(tr -d '\r' <"$bat" | awk -v ext="$ext" -v skip="$skip" '
    tolower($1) == "gfortran" {
      compile = 0
      for (i = 2; i <= NF; i++) if ($i == "-c") compile = 1
      if (compile) for (i = 2; i <= NF; i++) if (tolower($i) ~ ("\\." ext "$")) {
        unit = substr($i, 1, length($i) - length(ext) - 1)
        if (skip == "" || tolower(unit) != tolower(skip)) print unit
      }
    }')
  for unit in "${list[@]}"; do
    [ -f "$dir/$unit.$ext" ] || { list=(); break; }
  done
}

# build_releases BUILD: builds each release, oldest first, whose executable is not in
# OUTPUT_DIR yet, with BUILD RELEASE DIR MARKER.
build_releases() {
  local build=$1 executable=${program,,}$exe_suffix release marker start
  for release in $(printf '%s\n' "${!release_marker[@]}" | sort -n); do
    if [ -x "$output_dir/$release/$executable" ]; then
      echo "$program $release: already built in $output_dir/$release"
      continue
    fi
    require "$fc" "$fc_package"
    mkdir -p "$output_dir/$release"
    echo "$program $release: building from ${release_from[$release]}..."
    start=$SECONDS
    marker=${release_marker[$release]}
    "$build" "$release" "$(dirname "$marker")" "$(basename "$marker")"
    [ -f "$output_dir/$release/$executable" ] || continue  # a release BUILD skipped
    echo "$program $release: built in $((SECONDS - start)) s -> $output_dir/$release/$executable"
  done
}
