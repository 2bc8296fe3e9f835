#!/usr/bin/env bash
# Builds the filter and the host program for 64-bit Windows with mingw-w64,
# runs them under Wine on every deck we have, and checks that the trace and
# the text, the messages and the exit status are those of the native build,
# byte for byte. The native side is a build of its own, build-plain/, made
# as the Windows one is without uchardet (-DWML_UCHARDET=OFF): mingw has
# none, so the Windows program guesses no undeclared encoding, and neither
# may the build it is held to. Needs Debian's g++-mingw-w64-x86-64-posix
# and wine.
#
# Wine speaks for itself on standard error (the first run in a fresh
# prefix announces the prefix it creates; some versions add "fixme:"
# lines), so the prefix is started once before anything is compared, and
# Wine's own lines are left out of what is compared.
#
# Build jobs: WML_JOBS (2 by default), as everywhere else.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${WML_JOBS:-2}

need=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || need+=(g++-mingw-w64-x86-64-posix)
wine=${WINE:-$(command -v wine64 || command -v wine || true)}
[ -n "$wine" ] || need+=(wine)
if [ ${#need[@]} -ne 0 ]; then
  echo "check-windows: missing ${need[*]} (Debian: apt-get install ${need[*]})" >&2
  exit 2
fi

cmake -S . -B build-plain -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWML_UCHARDET=OFF \
  -DWML_TESTS=OFF -DWML_BENCHMARKS=OFF >/dev/null
cmake --build build-plain -j "$jobs" --target wmlhost wmlfilter
# The toolchain is read when build-win/ is first configured, and only then.
toolchain=()
[ -f build-win/CMakeCache.txt ] || toolchain=(-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake)
cmake -S . -B build-win -G Ninja "${toolchain[@]}" \
  -DWML_TESTS=OFF -DWML_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-win -j "$jobs"

export WINEDEBUG=-all
# Let Wine set its prefix up now, with whatever it has to say about it, and
# wait until it is done: a fresh prefix goes on being set up behind the
# first program, which may then fail to start.
"$wine" wineboot --init >/dev/null 2>&1 || true
if command -v wineserver >/dev/null 2>&1; then wineserver -w || true; fi

# Wine's own lines on standard error: "wine: ...", and debug channels
# ("0024:fixme:...") should WINEDEBUG not silence them all.
wine_quiet() { grep -v -E '^(wine: |[0-9a-f]{4}:(fixme|err|warn|trace):)' || true; }

decks=(tests/decks/*.wml examples/*.wml)
[ -d ../shared/corpus ] && decks+=(../shared/corpus/*.wml ../shared/corpus/*.jsp)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bad=0
for f in "${decks[@]}"; do
  for mode in "trace --stop-every 2" "trace --buffer-kb 1" "text" "text --style --stop-every 1"; do
    # $mode is ours, a fixed list of words: split on purpose. The deck
    # name is passed as one argument, never through a shell.
    set +e
    build-plain/wmlhost $mode "$f" >"$tmp/native.out" 2>"$tmp/native.err"
    native=$?
    "$wine" build-win/wmlhost.exe $mode "$f" >"$tmp/windows.out" 2>"$tmp/windows.raw"
    windows=$?
    set -e
    wine_quiet <"$tmp/windows.raw" >"$tmp/windows.err"
    why=()
    cmp -s "$tmp/native.out" "$tmp/windows.out" || why+=("output")
    cmp -s "$tmp/native.err" "$tmp/windows.err" || why+=("messages")
    [ "$native" -eq "$windows" ] || why+=("status $native/$windows")
    if [ ${#why[@]} -ne 0 ]; then
      echo "differs (${why[*]}): [$mode] $f"
      # What Windows said, Wine's lines included, for the reason.
      head -n 3 "$tmp/windows.raw" | sed 's/^/  windows: /'
      bad=$((bad + 1))
    fi
  done
done
echo "${#decks[@]} decks, $bad differences"
[ "$bad" -eq 0 ]
