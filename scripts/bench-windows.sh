#!/bin/sh
# Builds the Windows benchmark into BUILD_DIR and runs it under Wine on the 100,000-file tree of
# `make bench` (built on the Linux side when missing, under $KOBRANA_BENCH_DIR or
# /tmp/kobrana-bench), against `cmd /c dir /s /b`.
# Usage: bench-windows.sh [BUILD_DIR [JOBS]]   (default: build-windows, nproc)
set -eu
cd "$(dirname "$0")/.."

build_dir="${1:-build-windows}"
jobs="${2:-$(nproc)}"
bench_dir="${KOBRANA_BENCH_DIR:-/tmp/kobrana-bench}"
files=100000

sh scripts/install-deps.sh windows
cmake -S . -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DKOBRANA_BUILD_WINDOW=OFF -DKOBRANA_BUILD_BENCH=ON
cmake --build "$build_dir" -j "$jobs" --target dir_bench
cmake -S . -B "$build_dir/linux" -DCMAKE_BUILD_TYPE=Release -DKOBRANA_BUILD_WINDOW=OFF \
    -DKOBRANA_BUILD_BENCH=ON
cmake --build "$build_dir/linux" -j "$jobs" --target prepare_tree

tree="$("$build_dir/linux/bench/prepare_tree" "$bench_dir" "$files" | tail -n 1)"
prefix="$(cd "$build_dir" && pwd)/wine-prefix"
sh scripts/start-wine.sh "$prefix"
trap 'WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true' EXIT
sh scripts/wine-run.sh "$prefix" "$(cd "$build_dir" && pwd)/bench/windows/dir_bench.exe" \
    "Z:$(printf '%s' "$tree" | tr / '\\')" "$files"
