#!/bin/sh
# Cross-builds the core, the Win32 window and their tests for 64-bit Windows into BUILD_DIR and
# runs them under Wine, the window's on a virtual display of their own, then lists one tree with
# the Linux build and the Windows build and compares the listings.
# Usage: test-windows.sh [BUILD_DIR [JOBS]]   (default: build-windows, nproc)
set -eu
cd "$(dirname "$0")/.."

build_dir="${1:-build-windows}"
jobs="${2:-$(nproc)}"

# The window's tests run on a display of their own.
if [ "${KOBRANA_OWN_DISPLAY:-}" != 1 ]; then
    sh scripts/install-deps.sh windows
    KOBRANA_OWN_DISPLAY=1 exec sh scripts/with-display.sh 1280x1024 sh scripts/test-windows.sh "$build_dir" "$jobs"
fi

sh scripts/build-windows.sh "$build_dir" "$jobs"
sh scripts/check-windows-exe.sh "$build_dir/app/kobrana.exe"
cmake --build "$build_dir" -j "$jobs" --target all_tests list_tree
# The Linux side of the comparison and of the links Wine cannot make.
cmake -S . -B "$build_dir/linux" -DCMAKE_BUILD_TYPE=Release -DKOBRANA_BUILD_WINDOW=OFF \
    -DKOBRANA_BUILD_BENCH=OFF
cmake --build "$build_dir/linux" -j "$jobs" --target list_tree

prefix="$(cd "$build_dir" && pwd)/wine-prefix"
trap 'WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true' EXIT
# Wine's services start with the display, so that the windows they own can show.
WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
sh scripts/start-wine.sh "$prefix"
link_record="$(cd "$build_dir" && pwd)/opened-links.txt"
KOBRANA_LINK_RECORD="Z:$(printf '%s' "$link_record" | tr / '\\')"
export KOBRANA_LINK_RECORD
sh scripts/prepare-window-prefix.sh "$prefix" "$KOBRANA_LINK_RECORD"

linked_tree="$(cd "$build_dir" && pwd)/linked-tree"
sh scripts/make-linked-tree.sh "$linked_tree"
KOBRANA_LINKED_TREE="Z:$(printf '%s' "$linked_tree" | tr / '\\')"
export KOBRANA_LINKED_TREE
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"

sh scripts/compare-listings.sh "$build_dir/linux/tests/tools/list_tree" \
    "$build_dir/tests/tools/list_tree.exe" "$prefix"
