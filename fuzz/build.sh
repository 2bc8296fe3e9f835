#!/usr/bin/env bash
# Builds the deck fuzzer with clang's libFuzzer and the sanitizers, from the
# same source lists as every other build:
#   fuzz/build.sh && build-fuzz/fuzz/deck_fuzzer -max_total_time=300 build-fuzz/corpus tests/decks
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
mkdir -p build-fuzz/corpus
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DWML_FUZZ=ON -DWML_TESTS=OFF -DWML_BENCHMARKS=OFF
cmake --build build-fuzz -j "$jobs" --target deck_fuzzer
