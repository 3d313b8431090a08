#!/bin/sh
# Cross-builds the core, the Win32 window and their tests for 64-bit Windows into build-windows/
# (the preset mingw-release) and runs them under Wine, the window's on a virtual display of their
# own with a small window manager, then lists one tree with the Linux build and the Windows build and compares the listings.
# Usage: test-windows.sh [JOBS]   (default: nproc)
set -eu
cd "$(dirname "$0")/.."

build_dir=build-windows
jobs="${1:-$(nproc)}"

# The window's tests run on a display of their own, with a window manager as on a desktop.
if [ "${KOBRANA_OWN_DISPLAY:-}" != 1 ]; then
    sh scripts/install-deps.sh windows
    KOBRANA_OWN_DISPLAY=1 exec sh scripts/with-display.sh 1280x1024 \
        sh scripts/with-window-manager.sh sh scripts/test-windows.sh "$jobs"
fi

sh scripts/build-windows.sh "$jobs"
sh scripts/check-windows-exe.sh "$build_dir/app/kobrana.exe"
cmake --build --preset mingw-release -j "$jobs" --target all_tests list_tree console_starter
# The Linux side of the comparison and of the links Wine cannot make.
cmake --preset linux-beside-windows
cmake --build --preset linux-beside-windows -j "$jobs" --target list_tree

prefix="$(cd "$build_dir" && pwd)/wine-prefix"
trap 'WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true' EXIT
# Wine's services start with the display, so that the windows they own can show.
WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
sh scripts/start-wine.sh "$prefix"
link_record="$(cd "$build_dir" && pwd)/opened-links.txt"
KOBRANA_LINK_RECORD="Z:$(printf '%s' "$link_record" | tr / '\\')"
export KOBRANA_LINK_RECORD
sh scripts/prepare-window-prefix.sh "$prefix" "$KOBRANA_LINK_RECORD"

# A slow share for the window's tests of a run's growing columns, served over FUSE where it mounts:
# a chain of three directories of three files each, the second and third slow to read. Wine reads
# one directory at a time, so the beginning's directories are the only ones there are to read.
slow_share="$(cd "$build_dir" && pwd)/slow-share"
. scripts/fuse-share.sh
entries=""
path=""
for delay in 0.2 1.6 0.8; do
    path="$path/z"
    entries="$entries dir:$path:$((100 + ${#path})) slow:$path:$delay"
    entries="$entries file:$path/f0.txt file:$path/f1.txt file:$path/f2.txt"
done
# shellcheck disable=SC2086
if mount_share "$slow_share" $entries; then
    KOBRANA_SLOW_SHARE="Z:$(printf '%s' "$slow_share" | tr / '\\')"
    export KOBRANA_SLOW_SHARE
fi
trap 'WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; unmount_share' EXIT

linked_tree="$(cd "$build_dir" && pwd)/linked-tree"
sh scripts/make-linked-tree.sh "$linked_tree"
KOBRANA_LINKED_TREE="Z:$(printf '%s' "$linked_tree" | tr / '\\')"
export KOBRANA_LINKED_TREE
ctest --preset mingw-release -j "$jobs"
sh scripts/check-windows-list.sh "$(cd "$build_dir" && pwd)/app/kobrana.exe" "$prefix" \
    "$(cd "$build_dir" && pwd)/tests/tools/console_starter.exe"

sh scripts/compare-listings.sh "$build_dir/linux/tests/tools/list_tree" \
    "$build_dir/tests/tools/list_tree.exe" "$prefix"
