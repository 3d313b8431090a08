#!/bin/sh
# Takes docs/screenshot.png: the real window under Xvfb, after it listed a small tree of files
# with subdirectories on. Clicks and types through xdotool, as a person would.
# Usage: screenshot.sh [PROGRAM]   (default: build/app/kobrana; build it first with `make build`)
set -eu
cd "$(dirname "$0")/.."

program="${1:-build/app/kobrana}"
output="docs/screenshot.png"

if [ "${KOBRANA_SCREENSHOT_INSIDE:-}" != 1 ]; then
    sh scripts/install-deps.sh screenshot
    if [ ! -x "$program" ]; then
        echo "screenshot.sh: $program is not built; run 'make build' first" >&2
        exit 1
    fi
    KOBRANA_SCREENSHOT_INSIDE=1 exec xvfb-run --auto-servernum \
        --server-args="-screen 0 1024x640x24 -nolisten tcp" sh "$0" "$program"
fi

fixture="${TMPDIR:-/tmp}/kobrana-demo"
sh scripts/make-demo-tree.sh "$fixture"

"$program" &
app=$!
trap 'kill "$app" 2>/dev/null || true; rm -rf "$fixture"' EXIT

fail() {
    echo "screenshot.sh: $*" >&2
    exit 1
}

. scripts/x11-helpers.sh

window=$(wait_for_window '^Marvessa1\.0\.20131114$') || fail "the main window did not appear"
title=$(xprop -id "$window" _NET_WM_NAME)
[ "$title" = '_NET_WM_NAME(UTF8_STRING) = "Marvessa1.0.20131114"' ] || fail "unexpected caption: $title"

# Centres of controls in the window, from its layout: the first page starts at 4, 30.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
browse_button="57 74"
subdirectories_box="230 75"
generate_button="753 74"

click $browse_button
dialog=$(wait_for_window '^选择存储目录$') || fail "the folder dialog did not open"
xdotool windowfocus --sync "$dialog"
xdotool type --delay 10 "$fixture"
xdotool key Return
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^选择存储目录$' >/dev/null 2>&1 || break
    sleep 0.1
done

click $subdirectories_box
click $generate_button
sleep 1
xdotool mousemove --window "$window" 600 470
sleep 0.3
import -window "$window" "$output"
echo "screenshot.sh: wrote $output"
