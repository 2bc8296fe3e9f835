#!/usr/bin/env bash
# One command on a fresh machine: installs what the build lacks (on Debian,
# as root; elsewhere it names what is missing and stops), then builds the
# library and wmlhost in build/:
#
#   ./build.sh && build/wmlhost text examples/hello.wml
#
# Extra arguments go to CMake's configure step (-DCMAKE_BUILD_TYPE=Debug, ...).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh build
jobs=${WML_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build build -j "$jobs" --target wmlhost wmlfilter
