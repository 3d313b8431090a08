#!/bin/sh
# Cross-builds the Windows program, BUILD_DIR/app/kobrana.exe, with mingw-w64: one static .exe
# over the Win32 window that needs no DLL but the system's.
# Usage: build-windows.sh [BUILD_DIR [JOBS]]   (default: build-windows, nproc)
set -eu
cd "$(dirname "$0")/.."

build_dir="${1:-build-windows}"
jobs="${2:-$(nproc)}"

sh scripts/install-deps.sh windows
cmake -S . -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DKOBRANA_BUILD_WINDOW=ON -DKOBRANA_BUILD_BENCH=OFF
cmake --build "$build_dir" -j "$jobs" --target kobrana
