#!/usr/bin/env bash
# Installs what building and testing need, the one list the project keeps:
#
#   tools/install-deps.sh build   the compiler, CMake, Ninja, and uchardet (with pkg-config,
#                                 which finds it) for wmlhost's guess of undeclared encodings,
#                                 and libpng, with which html writes WBMP pictures as PNG
#   tools/install-deps.sh test    + GoogleTest, Google Benchmark, binutils, Chromium (the
#                                 html command's pages are opened in it), and expat's xmlwf
#                                 and libxml2's xmllint (the parsers bench/compare times the
#                                 filter against)
#   tools/install-deps.sh ci      + clang with its runtimes (the other compiler, and
#                                 libFuzzer for the fuzzer), dpkg-dev (Debian's flags),
#                                 clang-format (the layout check), lintian (the packages' check)
#
# On Debian (or a derivative) as root it installs what is missing with
# apt-get. Anywhere else, or without root, it names what is missing and
# how to get it, and stops with status 1. Nothing missing: nothing done.
# ./build, ./run-tests and .ci/run all start here.
set -euo pipefail
level=${1:-build}

packages=(cmake ninja-build g++ pkg-config libuchardet-dev libpng-dev)
commands=(cmake ninja c++ pkg-config)
case "$level" in
  build) ;;
  test) packages+=(libgtest-dev libgmock-dev libbenchmark-dev binutils chromium expat libxml2-utils)
        commands+=(readelf nm chromium xmlwf xmllint) ;;
  ci)   packages+=(libgtest-dev libgmock-dev libbenchmark-dev binutils chromium expat libxml2-utils clang libclang-rt-dev dpkg-dev clang-format lintian)
        commands+=(readelf nm chromium xmlwf xmllint clang++ dpkg-buildflags clang-format lintian) ;;
  *) echo "usage: $0 [build|test|ci]" >&2; exit 2 ;;
esac

if command -v dpkg-query >/dev/null 2>&1 && command -v apt-get >/dev/null 2>&1; then
  missing=()
  for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && exit 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing: ${missing[*]}" >&2
    echo "install them as root: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
  exit 0
fi

# Not Debian: the commands can be checked, the libraries only by CMake.
missing=()
for c in "${commands[@]}"; do
  command -v "$c" >/dev/null 2>&1 || missing+=("$c")
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "missing: ${missing[*]} (this is no Debian system: install them with its own tools)" >&2
  exit 1
fi
if [ "$level" != build ]; then
  echo "note: GoogleTest and Google Benchmark must be installed too; CMake says so when they are not" >&2
fi
