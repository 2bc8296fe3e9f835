#!/usr/bin/env bash
# The installed package as a third party meets it:
#   install_test.sh BUILD_DIR SOURCE_DIR C_COMPILER CMAKE GENERATOR
# installs BUILD_DIR into a fresh prefix, checks what landed there, builds
# the C host of c_host/ outside the tree with pkg-config and again with
# find_package, and has each convert examples/hello.wml through the
# installed library; the installed wmlhost must convert it too.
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
         "$prefix/share/man/man1/wmlhost.1" "$prefix/include/wmlfilter/host/filter_api.h" \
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
echo "package: installed, built against with pkg-config and find_package, decks converted"
