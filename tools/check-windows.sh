#!/usr/bin/env bash
# Builds the filter and the host program for 64-bit Windows with mingw-w64,
# runs them under Wine on every deck we have, and checks that the trace and
# the text are byte for byte those of the native build (build/ must exist).
# Needs Debian's g++-mingw-w64-x86-64-posix and wine64.
set -euo pipefail
cd "$(dirname "$0")/.."
wine=${WINE:-$(command -v wine64 || echo /usr/lib/wine/wine64)}
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DWML_TESTS=OFF -DWML_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-win
export WINEDEBUG=-all
decks=(tests/decks/*.wml examples/*.wml)
[ -d ../shared/corpus ] && decks+=(../shared/corpus/*.wml ../shared/corpus/*.jsp)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bad=0
for f in "${decks[@]}"; do
  for mode in "trace --stop-every 2" "trace --buffer-kb 1" "text" "text --style --stop-every 1"; do
    build/wmlhost $mode "$f" >"$tmp/native" 2>&1 || true
    "$wine" build-win/wmlhost.exe $mode "$f" >"$tmp/windows" 2>&1 || true
    if ! cmp -s "$tmp/native" "$tmp/windows"; then
      echo "differs: [$mode] $f"
      bad=$((bad + 1))
    fi
  done
done
echo "${#decks[@]} decks, $bad differences"
[ "$bad" -eq 0 ]
