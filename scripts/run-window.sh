#!/bin/sh
# Starts the window; builds nothing (`make run` builds first).
# Usage: run-window.sh [PROGRAM]   (default: build/app/kobrana)
set -eu

program="${1:-build/app/kobrana}"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run-window.sh: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY" \
        "is set). Start it from a desktop session, or see scripts/screenshot.sh for a picture" \
        "of the window under Xvfb." >&2
    exit 1
fi
if [ ! -x "$program" ]; then
    echo "run-window.sh: $program is not built; run 'make run' or 'make build' first." >&2
    exit 1
fi
exec "$program"
