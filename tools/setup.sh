#!/usr/bin/env bash
# Sets up a Debian 12 machine for korvadelin and builds it, in one command: installs the Debian
# packages that the build and the tests need and that are missing (saying which, and through sudo
# only when not run as root), then runs one of the project's CMake workflows. Run again, it
# installs nothing.
#
#   tools/setup.sh demo   builds the converter and converts the bundled example into build/demo/
#   tools/setup.sh test   builds everything and passes the tests
set -euo pipefail
cd "$(dirname "$0")/.."

# The compiler, CMake and make, GoogleTest, CLI11 (the option parser of korvadelin-aermet) and
# OpenSSL's libcrypto (the inputs' SHA-256 in korvadelin-qa).
packages=(cmake make g++ libgtest-dev libcli11-dev libssl-dev)

usage() { echo "usage: tools/setup.sh demo|test" >&2; }
case "${1:-}" in
  demo) preset=demo ;;
  test) preset=default ;;
  *) usage; exit 2 ;;
esac
[ $# -eq 1 ] || { usage; exit 2; }

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing the Debian packages the build needs: ${missing[*]}"
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null ||
      { echo "setup: run as root, or install sudo, to install ${missing[*]}" >&2; exit 1; }
    echo "setup: through sudo, as you are not root"
    as_root=(sudo)
  fi
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
else
  echo "setup: the Debian packages the build needs are installed (${packages[*]})"
fi

cmake --workflow --preset "$preset"
if [ "$preset" = demo ]; then
  echo "setup: the example week is converted into build/demo/surface.out and build/demo/upperair.out"
fi
