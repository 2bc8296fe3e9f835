#!/usr/bin/env bash
# Builds the host-sequence fuzzer with clang's libFuzzer and the sanitizers,
# from the same source lists as every other build: the filter library (and
# its second build with the heap's failure hook) and the fuzzer that loads
# them. fuzz/run.sh runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${WML_JOBS:-2}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DWML_FUZZ=ON -DWML_TESTS=OFF -DWML_BENCHMARKS=OFF
cmake --build build-fuzz -j "$jobs" --target host_fuzzer
