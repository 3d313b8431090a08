#!/bin/sh
# Cross-builds the Windows program, build-windows/app/kobrana.exe (the preset mingw-release), with
# mingw-w64: one static .exe over the Win32 window that needs no DLL but the system's.
# Usage: build-windows.sh [JOBS]   (default: nproc)
set -eu
cd "$(dirname "$0")/.."

jobs="${1:-$(nproc)}"

sh scripts/install-deps.sh windows
cmake --preset mingw-release
cmake --build --preset mingw-release -j "$jobs" --target kobrana
