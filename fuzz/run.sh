#!/usr/bin/env bash
# Runs the host-sequence fuzzer built by fuzz/build.sh:
#   fuzz/run.sh [SECONDS] [libFuzzer options...]
# (60 seconds by default). The corpus is build-fuzz/corpus; before the run
# the test decks, the examples and the shared corpus of real decks
# (WML_SHARED_DIR, ../shared by default) are copied into it as seeds, each
# with the eight zero bytes of the plainest plan after it (fuzz_plan.h),
# and again with the actions mode on and a 2 KB buffer.
# Inputs are kept to 16 KB (-max_len, which later options override): the
# resume check reads on after every stopping point, so a deck costs more
# than its size, and faults show in small decks as well as in large ones.
# Inputs that fail a check are written to build-fuzz/ as crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
shared=${WML_SHARED_DIR:-../shared}
corpus=build-fuzz/corpus
mkdir -p "$corpus"
for f in tests/decks/* examples/*.wml "$shared"/corpus/*; do
  [ -f "$f" ] || continue
  dest="$corpus/seed-$(basename "$f")"
  [ -e "$dest" ] || { cat "$f"; printf '\0\0\0\0\0\0\0\0'; } > "$dest"
  dest="$corpus/seed-actions-$(basename "$f")"
  [ -e "$dest" ] || { cat "$f"; printf '\0\0\0\0\0\202\0\0'; } > "$dest"
done
exec build-fuzz/fuzz/host_fuzzer -max_total_time="$seconds" -max_len=16384 -timeout=60 -rss_limit_mb=2048 \
  -artifact_prefix=build-fuzz/ -print_final_stats=1 "$@" "$corpus"
