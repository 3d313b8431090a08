#!/bin/sh
# Cross-builds the core and its tests for 64-bit Windows into BUILD_DIR and runs them under Wine,
# then lists one tree with the Linux build and the Windows build and compares the listings.
# Usage: test-windows.sh [BUILD_DIR [JOBS]]   (default: build-windows, nproc)
set -eu
cd "$(dirname "$0")/.."

build_dir="${1:-build-windows}"
jobs="${2:-$(nproc)}"

sh scripts/install-deps.sh windows
cmake -S . -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DKOBRANA_BUILD_WINDOW=OFF -DKOBRANA_BUILD_BENCH=OFF
cmake --build "$build_dir" -j "$jobs" --target all_tests list_tree
# The Linux side of the comparison and of the links Wine cannot make.
cmake -S . -B "$build_dir/linux" -DCMAKE_BUILD_TYPE=Release -DKOBRANA_BUILD_WINDOW=OFF \
    -DKOBRANA_BUILD_BENCH=OFF
cmake --build "$build_dir/linux" -j "$jobs" --target list_tree

prefix="$(cd "$build_dir" && pwd)/wine-prefix"
sh scripts/start-wine.sh "$prefix"
trap 'WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true' EXIT

linked_tree="$(cd "$build_dir" && pwd)/linked-tree"
sh scripts/make-linked-tree.sh "$linked_tree"
KOBRANA_LINKED_TREE="Z:$(printf '%s' "$linked_tree" | tr / '\\')"
export KOBRANA_LINKED_TREE
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"

sh scripts/compare-listings.sh "$build_dir/linux/tests/tools/list_tree" \
    "$build_dir/tests/tools/list_tree.exe" "$prefix"
