#!/usr/bin/env bash
# Line and branch coverage of the filter library, per file:
#   tools/coverage.sh [--uncovered] [CORPUS...]
# Builds everything with clang's source coverage in build-cov/, runs every
# test, replays the fuzz corpus (build-fuzz/corpus, or the directories
# given) through the fuzzer's checks, and prints llvm-cov's report for the
# library's own files (the folders floors.txt marks as its floors), for
# the tests and the corpus together; then the totals of each alone. The
# test decks, the examples and the shared corpus (WML_SHARED_DIR, ../shared
# by default) are replayed with the corpus, as the fuzzer's seeds.
# --uncovered also lists every line and branch never reached.
set -euo pipefail
cd "$(dirname "$0")/.."
uncovered=0
if [ "${1:-}" = "--uncovered" ]; then uncovered=1; shift; fi
corpora=("$@")
if [ ${#corpora[@]} -eq 0 ] && [ -d build-fuzz/corpus ]; then corpora=(build-fuzz/corpus); fi

llvm_suffix=-14
command -v llvm-cov$llvm_suffix >/dev/null 2>&1 || llvm_suffix=""
profdata=llvm-profdata$llvm_suffix
cov=llvm-cov$llvm_suffix
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-cov -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" -DWML_FUZZ_REPLAY=ON -DWML_BENCHMARKS=OFF >/dev/null
cmake --build build-cov -j "$jobs"

profiles="$PWD/build-cov/profiles"
rm -rf "$profiles" build-cov/seeds
mkdir -p "$profiles/tests" "$profiles/fuzz" build-cov/seeds

# The profile runtime exports symbols of its own from the library, so the
# check of the shipped library's exports does not hold for this build.
LLVM_PROFILE_FILE="$profiles/tests/%p-%m.profraw" GTEST_FILTER=-Exports.TheLibraryExportsExactlyItsEntryPoints \
  ctest --test-dir build-cov -j "$jobs" --output-on-failure

shared=${WML_SHARED_DIR:-../shared}
for f in tests/decks/* examples/*.wml "$shared"/corpus/*; do
  [ -f "$f" ] || continue
  { cat "$f"; printf '\0\0\0\0\0\0\0\0'; } > "build-cov/seeds/$(basename "$f")"
done
LLVM_PROFILE_FILE="$profiles/fuzz/%p-%m.profraw" build-cov/fuzz/host_fuzz_replay build-cov/seeds "${corpora[@]}"

$profdata merge -sparse "$profiles"/tests/*.profraw -o build-cov/tests.profdata
$profdata merge -sparse "$profiles"/fuzz/*.profraw -o build-cov/fuzz.profdata
$profdata merge -sparse build-cov/tests.profdata build-cov/fuzz.profdata -o build-cov/all.profdata

objects=(build-cov/libwmlfilter.so -object build-cov/fuzz/libwmlfilter_heapfail.so)
for t in build-cov/tests/test_*; do objects+=(-object "$t"); done
mapfile -t floors < <(awk '$2 == "library" { print ENVIRON["PWD"] "/" $1 }' floors.txt)
mapfile -t sources < <(find "${floors[@]}" -maxdepth 1 \( -name '*.cpp' -o -name '*.h' \) | sort)
# The heap layer is built twice, with and without its test hook: llvm-cov
# warns that those functions' data differ between the builds.
report() { $cov report "${objects[@]}" -instr-profile "$1" "${sources[@]}" 2>/dev/null; }
echo "== tests and fuzz corpus"
report build-cov/all.profdata
echo "== tests alone:       $(report build-cov/tests.profdata | grep '^TOTAL')"
echo "== fuzz corpus alone: $(report build-cov/fuzz.profdata | grep '^TOTAL')"
if [ $uncovered -eq 1 ]; then
  $cov export "${objects[@]}" -instr-profile build-cov/all.profdata "${sources[@]}" 2>/dev/null |
    python3 tools/uncovered.py "$PWD/"
fi
