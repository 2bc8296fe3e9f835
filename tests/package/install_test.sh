#!/usr/bin/env bash
# The installed package as a third party meets it:
#   install_test.sh BUILD_DIR SOURCE_DIR C_COMPILER CMAKE GENERATOR
# installs BUILD_DIR into a fresh prefix, checks what landed there, builds
# the C host of c_host/ outside the tree with pkg-config and again with
# find_package, and has each convert examples/hello.wml through the
# installed library; the installed wmlhost must convert it too.
# Then it cuts the host out of docs/host-contract.md, builds it the same
# way, and holds what it prints for every deck (the shared corpus when
# WML_SHARED_DIR has one, the examples and the test decks), in both modes
# and stopped at every break, against the characters of the installed
# wmlhost text. Last, a project that takes the source tree in with
# add_subdirectory builds the C host.
# Exit 77 (skipped) when pkg-config is missing.
set -euo pipefail
build=$1 src=$2 cc=$3 cmake=$4 generator=$5
if ! command -v pkg-config >/dev/null 2>&1; then
  echo "pkg-config is not installed: skipped"
  exit 77
fi
tmp=$(cd "$(mktemp -d)" && pwd -P)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install"; }

pc=$(find "$prefix" -name wmlfilter.pc)
[ -n "$pc" ] || fail "no wmlfilter.pc installed"
export PKG_CONFIG_PATH=$(dirname "$pc")
libdir=$(cd "$(pkg-config --variable=libdir wmlfilter)" && pwd -P)
[ "$(pkg-config --modversion wmlfilter)" = 1.0.0 ] || fail "pkg-config version: $(pkg-config --modversion wmlfilter)"
for f in "$libdir/libwmlfilter.so.1.0.0" "$libdir/libquarnel.so.1.0.0" "$prefix/bin/wmlhost" \
         "$prefix/share/man/man1/wmlhost.1.gz" "$prefix/include/wmlfilter/host/filter_api.h" \
         "$prefix/include/wmlfilter/quarnel/quarnel_control.h"; do
  [ -e "$f" ] || fail "not installed: ${f#"$prefix"/}"
done
# Output is taken whole before it is searched: "cmd | grep -q" would fail
# under pipefail whenever grep leaves before cmd has written everything.
has() { grep -qF -- "$2" <<<"$1"; }
dynamic=$(readelf -d "$libdir/libwmlfilter.so.1.0.0" "$prefix/bin/wmlhost")
has "$dynamic" 'Library soname: [libwmlfilter.so.1]' || fail "no SONAME libwmlfilter.so.1"
runpaths=$(grep -E 'R(UN)?PATH' <<<"$dynamic" || true)
if has "$runpaths" "$build"; then
  fail "an installed file's run path names the build tree"
fi

# Every installed header compiles on its own, as C and as C++, named as a
# host names it.
for h in "$prefix"/include/wmlfilter/*/*.h; do
  name=${h#"$prefix"/include/}
  printf '#include <%s>\ntypedef int translation_unit_not_empty;\n' "$name" >"$tmp/one.c"
  "$cc" -std=c11 -pedantic -Wall -Wextra -Werror $(pkg-config --cflags wmlfilter) -fsyntax-only "$tmp/one.c" ||
    fail "$name does not compile as C"
  "$cc" -x c++ -std=c++17 -pedantic -Wall -Wextra -Werror $(pkg-config --cflags wmlfilter) -fsyntax-only "$tmp/one.c" ||
    fail "$name does not compile as C++"
done

# The consumer lives outside the tree.
cp -r "$src/tests/package/c_host" "$tmp/consumer"
deck=$src/examples/hello.wml
check_output() { # the words of hello.wml as the C host prints them: no spaces between cells
  local out=$1
  for words in "Welcome to a tiny deck with two cards." "Today's fruit:" "Kiwi0.25ripe & sweet"; do
    grep -qF "$words" "$out" || { cat "$out"; fail "$2: no '$words'"; }
  done
}

"$cc" -std=c11 -pedantic -Wall -Wextra -Werror "$tmp/consumer/c_host.c" -o "$tmp/c_host_pc" \
  $(pkg-config --cflags --libs wmlfilter) -Wl,-rpath,"$libdir" || fail "the C host does not build with pkg-config"
"$tmp/c_host_pc" "$deck" >"$tmp/out_pc" || fail "the pkg-config host failed"
check_output "$tmp/out_pc" "pkg-config host"
has "$(ldd "$tmp/c_host_pc")" "$libdir/libwmlfilter.so.1" || fail "the pkg-config host did not load the installed library"

"$cmake" -S "$tmp/consumer" -B "$tmp/consumer-build" -G "$generator" -DCMAKE_C_COMPILER="$cc" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_FLAGS="-Wall -Wextra -pedantic -Werror" >"$tmp/cmake.log" ||
  { cat "$tmp/cmake.log"; fail "find_package(wmlfilter)"; }
"$cmake" --build "$tmp/consumer-build" >"$tmp/build.log" || { cat "$tmp/build.log"; fail "the C host does not build with find_package"; }
"$tmp/consumer-build/c_host" "$deck" >"$tmp/out_cmake" || fail "the find_package host failed"
check_output "$tmp/out_cmake" "find_package host"
has "$(ldd "$tmp/consumer-build/c_host")" "$libdir/libwmlfilter.so.1" ||
  fail "the find_package host did not load the installed library"

# The installed program finds the installed filter by itself.
"$prefix/bin/wmlhost" text "$deck" >"$tmp/out_wmlhost" || fail "the installed wmlhost failed"
cmp -s "$tmp/out_wmlhost" "$src/examples/hello.txt" || fail "the installed wmlhost converts hello.wml differently"
# The manual page's examples, run as written with the installed program,
# in an empty folder.
mkdir "$tmp/man-examples"
sed -n '/^\.SH EXAMPLES/,/^\.SH /p' "$src/wmlhost/wmlhost.1" | awk '/^\.nf/{on=1; next} /^\.fi/{on=0} on' |
  sed -e 's/\\-/-/g' -e 's/\\e/\\/g' >"$tmp/man-examples/run.sh"
grep -q '^wmlhost ' "$tmp/man-examples/run.sh" || fail "no wmlhost command among the manual page's examples"
(cd "$tmp/man-examples" && PATH="$prefix/bin:$PATH" bash -e run.sh >out.txt 2>&1) ||
  { cat "$tmp/man-examples/out.txt"; fail "an example of the manual page does not work as written"; }

# The host of the contract's documentation, built from the page alone.
awk '/^```c$/{on=1; next} /^```$/{on=0} on' "$src/docs/host-contract.md" >"$tmp/doc_host.c"
"$cc" -std=c11 -pedantic -Wall -Wextra -Werror "$tmp/doc_host.c" -o "$tmp/doc_host" \
  $(pkg-config --cflags --libs wmlfilter) -Wl,-rpath,"$libdir" || fail "the documented host does not build"
has "$(ldd "$tmp/doc_host")" "$libdir/libquarnel.so.1" || fail "the documented host did not load the installed utility library"
# Its characters against wmlhost text's (without the actions mode, which
# this host does not set), layout aside: no blanks, no line
# of a title's underline.
chars() { grep -v '^=\+$' | tr -d ' \t\n\r\f\v' || true; }
decks=("$src"/examples/*.wml "$src"/tests/decks/*.wml)
if [ -n "${WML_SHARED_DIR:-}" ] && [ -d "$WML_SHARED_DIR/corpus" ]; then
  decks+=("$WML_SHARED_DIR"/corpus/*.wml)
else
  echo "no shared corpus: the documented host reads the tree's own decks only"
fi
for d in "${decks[@]}"; do
  for mode in no-utf8 utf8; do
    flag=()
    [ $mode = utf8 ] && flag=(-u)
    want=$("$prefix/bin/wmlhost" text --no-actions --$mode "$d" | chars) || fail "wmlhost text --$mode $d"
    # The file type wmlhost chose: the declared one, or its guess for a deck
    # that declares none (a guess of ours that an engine, and this host,
    # would not make).
    type=$("$prefix/bin/wmlhost" text -v --no-actions --$mode "$d" 2>&1 >/dev/null | sed -n 's/.*: file type \([0-9]*\), .*/\1/p')
    [ -n "$type" ] || fail "wmlhost text -v does not say which file type it read $d as"
    flag+=(-t "$type")
    got=$("$tmp/doc_host" "${flag[@]}" "$d" | chars) || fail "the documented host failed on $d ($mode)"
    [ "$got" = "$want" ] || fail "the documented host and wmlhost text differ on $d ($mode, file type $type)"
    resumed=$("$tmp/doc_host" "${flag[@]}" -s 1 "$d" | chars) || fail "the documented host failed on $d ($mode, -s 1)"
    [ "$resumed" = "$got" ] || fail "the documented host stopped at every break reads $d ($mode) differently"
  done
done

# The source tree as a part of another project.
mkdir "$tmp/outer"
printf '%s\n' 'cmake_minimum_required(VERSION 3.20)' 'project(outer C CXX)' \
  "add_subdirectory(\"$src\" wmlfilter)" "add_executable(c_host \"$tmp/consumer/c_host.c\")" \
  'target_link_libraries(c_host PRIVATE wmlfilter)' >"$tmp/outer/CMakeLists.txt"
"$cmake" -S "$tmp/outer" -B "$tmp/outer-build" -G "$generator" -DCMAKE_C_COMPILER="$cc" >"$tmp/outer.log" ||
  { cat "$tmp/outer.log"; fail "add_subdirectory: configure"; }
"$cmake" --build "$tmp/outer-build" -j 4 >"$tmp/outer.log" || { cat "$tmp/outer.log"; fail "add_subdirectory: build"; }
"$tmp/outer-build/c_host" "$deck" >"$tmp/out_outer" || fail "the add_subdirectory host failed"
check_output "$tmp/out_outer" "add_subdirectory host"

echo "package: installed, built against with pkg-config, find_package and add_subdirectory; the documented host read ${#decks[@]} decks as wmlhost text does"
