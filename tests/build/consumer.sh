#!/usr/bin/env bash
# Installs the built library into a temporary prefix, moves the prefix (the package must
# be relocatable), then builds and runs one host program against it twice: as a CMake
# project with find_package(Orvikon) and with the flags of pkg-config.
#   consumer.sh <source dir> <build dir> <work dir> <c++ compiler> <libdir> [extra flags]
set -euo pipefail

src=$1 build=$2 work=$3 cxx=$4 libdir=$5 extra=${6:-}
rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$work/staged" >/dev/null
mv "$work/staged" "$work/prefix"
prefix=$work/prefix

# Exactly the public headers are installed, in the source tree's folders.
(cd "$src" && find orvikon -name '*.h' ! -name '*_p.h' | sort) >"$work/public.txt"
(cd "$prefix/include" && find orvikon -type f | sort) >"$work/installed.txt"
if ! diff -u "$work/public.txt" "$work/installed.txt"; then
  echo "consumer: the installed headers are not the public headers" >&2
  exit 1
fi


# The program includes every installed header as a host would, by <orvikon/...>.
mkdir -p "$work/app"
cp "$(dirname "$0")/consumer/CMakeLists.txt" "$(dirname "$0")/consumer/main.cpp" "$work/app/"
sed 's|.*|#include <&>|' "$work/installed.txt" >"$work/app/all_headers.h"

export LD_LIBRARY_PATH=$prefix/$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}

echo "== CMake: find_package(Orvikon)"
cmake -S "$work/app" -B "$work/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$extra" -DCMAKE_EXE_LINKER_FLAGS="$extra" \
  >"$work/cmake-configure.log" || { cat "$work/cmake-configure.log"; exit 1; }
cmake --build "$work/cmake-build"
mkdir -p "$work/pictures"
"$work/cmake-build/app" "$work/pictures"

echo "== pkg-config"
export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
cflags=$(pkg-config --cflags orvikon)
if [[ " $cflags " == *" -std="* ]]; then
  echo "consumer: pkg-config's flags choose a C++ standard: $cflags" >&2
  exit 1
fi
# The headers need C++20; with pkg-config the host says so itself.
# shellcheck disable=SC2086
"$cxx" -std=c++20 $extra "$work/app/main.cpp" -I"$work/app" $cflags \
  $(pkg-config --libs orvikon) -o "$work/app-pc"
"$work/app-pc" "$work/pictures"
