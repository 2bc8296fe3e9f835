#!/usr/bin/env bash
# Builds the deck fuzzer with clang's libFuzzer and the sanitizers:
#   fuzz/build.sh && build-fuzz/deck_fuzzer -max_total_time=300 build-fuzz/corpus tests/decks
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build-fuzz/corpus
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I. \
  -DWML_BUILDING_FILTER -DWML_BUILDING_QUARNEL \
  filter/core/*.cpp filter/*.cpp input/*.cpp markup/*.cpp format/*.cpp elements/*.cpp \
  wmlhost/streams/memory_stream.cpp quarnel/quarnel.cpp fuzz/deck_fuzzer.cpp \
  -o build-fuzz/deck_fuzzer
