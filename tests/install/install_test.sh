#!/usr/bin/env bash
# Installs the build tree into a fresh prefix, then builds a small host against the installed
# library twice, through pkg-config and through find_package(zorv), and runs both on a plant.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR INPUT.json
set -euo pipefail
build=$1 src=$2 input=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in include/zorv_Lib.h bin/zorv; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
libdir=$(dirname "$(find "$prefix" -name libzorv_Lib.so | head -1)")
[ -n "$libdir" ] || { echo "not installed: libzorv_Lib.so"; exit 1; }
"$prefix/bin/zorv" --version

# pkg-config, with the installed tree moved elsewhere: the .pc file finds its prefix itself.
moved=$(mktemp -d)
trap 'rm -rf "$prefix" "$moved"' EXIT
cp -a "$prefix/." "$moved/"
pc=$(dirname "$(find "$moved" -name zorv.pc | head -1)")
flags=$(PKG_CONFIG_PATH=$pc pkg-config --cflags --libs zorv)
g++ -std=c++17 "$src/tests/install/host.cpp" $flags -o "$moved/host_pc"
LD_LIBRARY_PATH=$(dirname "$(find "$moved" -name libzorv_Lib.so | head -1)") "$moved/host_pc" "$input"

# find_package(zorv), the imported target zorv::zorv_Lib.
cmake -S "$src/tests/install/consumer" -B "$prefix/consumer" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$prefix/consumer" >/dev/null
"$prefix/consumer/host" "$input"
echo "installed tree serves pkg-config and find_package hosts"
