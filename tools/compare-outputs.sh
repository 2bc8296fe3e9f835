#!/usr/bin/env bash
# Converts every deck it is given, in every mode wmlhost has, with two
# builds of wmlhost (each loading the filter beside it), and reports any
# output that differs byte for byte. For changes meant to move code and
# change nothing a user sees:
#
#   tools/compare-outputs.sh OLD/wmlhost NEW/wmlhost [DECK...]
#
# Without decks it takes the repository's own and the shared corpus's.
# Exit status 0 when every output is identical, 1 otherwise.
set -uo pipefail
old=$1 new=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -eq 0 ]; then
  set -- "$root"/examples/*.wml "$root"/tests/decks/*.wml
  for d in "$root"/../shared/corpus/*.wml; do [ -e "$d" ] && set -- "$@" "$d"; done
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

types="1151 1163 1160 1161 1159 1154 1155 1156 1162 1157 1158"
runs=0 differ=0
# One conversion with both builds; output and exit status must agree.
compare() {
  local label=$1; shift
  runs=$((runs + 1))
  "$old" "$@" >"$work/old" 2>"$work/old.err"; local s1=$?
  "$new" "$@" >"$work/new" 2>"$work/new.err"; local s2=$?
  if [ $s1 -ne $s2 ] || ! cmp -s "$work/old" "$work/new" || ! cmp -s "$work/old.err" "$work/new.err"; then
    differ=$((differ + 1))
    echo "differs: $label: wmlhost $*"
  fi
}
for deck in "$@"; do
  name=$(basename "$deck")
  for t in $types; do
    compare "$name" trace --type "$t" "$deck"
    compare "$name" trace --type "$t" --utf8 "$deck"
    compare "$name" text --type "$t" --style "$deck"
  done
  for mode in "" --utf8 --no-utf8; do
    compare "$name" trace $mode --stop-every 1 "$deck"
    compare "$name" trace $mode --stop-every 3 --buffer-kb 1 "$deck"
    compare "$name" text $mode "$deck"
    compare "$name" text $mode --style --stop-every 1 "$deck"
    compare "$name" html $mode "$deck"
    compare "$name" html $mode --stop-every 2 "$deck"
  done
done
# Several decks to one folder: the pages and the index.
mkdir -p "$work/o1" "$work/o2"
"$old" html -o "$work/o1" "$@" >/dev/null 2>&1
"$new" html -o "$work/o2" "$@" >/dev/null 2>&1
runs=$((runs + 1))
if ! diff -r "$work/o1" "$work/o2" >/dev/null; then differ=$((differ + 1)); echo "differs: html -o DIR"; fi
echo "$runs conversions of $# decks: $differ differ"
[ $differ -eq 0 ]
