#!/bin/sh
# Cross-builds the core, the Win32 window and their tests for 64-bit Windows into BUILD_DIR and
# runs them under Wine, the window's on a virtual display of their own, then lists one tree with
# the Linux build and the Windows build and compares the listings.
# Usage: test-windows.sh [BUILD_DIR [JOBS]]   (default: build-windows, nproc)
set -eu
cd "$(dirname "$0")/.."

build_dir="${1:-build-windows}"
jobs="${2:-$(nproc)}"

sh scripts/build-windows.sh "$build_dir" "$jobs"
cmake --build "$build_dir" -j "$jobs" --target all_tests list_tree
# The Linux side of the comparison and of the links Wine cannot make.
cmake -S . -B "$build_dir/linux" -DCMAKE_BUILD_TYPE=Release -DKOBRANA_BUILD_WINDOW=OFF \
    -DKOBRANA_BUILD_BENCH=OFF
cmake --build "$build_dir/linux" -j "$jobs" --target list_tree

# A display of the window tests' own: Xvfb picks a free number, as displays are shared.
display_fifo="$(mktemp -u "${TMPDIR:-/tmp}/kobrana-display-XXXXXX")"
mkfifo "$display_fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_fifo" </dev/null \
    >/dev/null 2>&1 &
xvfb_pid=$!
read -r display_number <"$display_fifo"
rm -f "$display_fifo"
DISPLAY=":$display_number"
export DISPLAY

prefix="$(cd "$build_dir" && pwd)/wine-prefix"
trap 'WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; kill "$xvfb_pid" 2>/dev/null || true' EXIT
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
