#!/bin/sh
# Takes docs/screenshot-windows.png: the Windows program under Wine on a virtual display of its
# own, after it listed the screenshots' small tree with subdirectories on. Clicks through
# xdotool, as a person would.
# Usage: screenshot-windows.sh [BUILD_DIR]   (default: build-windows; build it with `make windows`)
set -eu
cd "$(dirname "$0")/.."

build_dir="$(cd "${1:-build-windows}" && pwd)"
program="$build_dir/app/kobrana.exe"
output="docs/screenshot-windows.png"
if [ "${KOBRANA_OWN_DISPLAY:-}" != 1 ]; then
    sh scripts/install-deps.sh screenshot windows
    [ -f "$program" ] || { echo "screenshot-windows.sh: run 'make windows' first" >&2; exit 1; }
    KOBRANA_OWN_DISPLAY=1 exec sh scripts/with-display.sh 1024x640 sh scripts/screenshot-windows.sh "$build_dir"
fi

prefix="$build_dir/screenshot-prefix"
fixture="${TMPDIR:-/tmp}/kobrana-demo-windows"
trap 'WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; rm -rf "$fixture"' EXIT
sh scripts/start-wine.sh "$prefix"
sh scripts/prepare-window-prefix.sh "$prefix" 'C:\opened-links.txt'
sh scripts/make-demo-tree.sh "$fixture"

sh scripts/wine-run.sh "$prefix" "$program" "Z:$(printf '%s' "$fixture" | tr / '\\')" &
. scripts/x11-helpers.sh
window=$(wait_for_window '^Marvessa1\.0\.20131114$') ||
    { echo "screenshot-windows.sh: the window did not appear" >&2; exit 1; }

# Centres of controls in the window's client area, from its layout at 96 dpi.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
click 217 72  # 子目录
click 752 72  # 生成
sleep 1
xdotool mousemove --window "$window" 600 470
sleep 0.3
import -window "$window" "$output"
echo "screenshot-windows.sh: wrote $output"
