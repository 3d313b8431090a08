#!/bin/sh
# Runs COMMAND on $DISPLAY with a small window manager there, which goes with it, as on a desktop:
# Wine's X11 driver waits up to 2 s for a window manager to withdraw each shown window it hides.
# Usage: with-window-manager.sh COMMAND [ARGUMENT]...
set -eu

: "${1:?usage: with-window-manager.sh COMMAND [ARGUMENT]...}"
ready="$(mktemp -u "${TMPDIR:-/tmp}/kobrana-manager-XXXXXX")"
openbox --sm-disable --startup "touch $ready" </dev/null >/dev/null 2>&1 &
manager=$!
trap 'kill "$manager" 2>/dev/null || true; rm -f "$ready"' EXIT
tries=0
while [ ! -e "$ready" ]; do
    if ! kill -0 "$manager" 2>/dev/null || [ "$tries" -ge 100 ]; then
        echo "with-window-manager.sh: openbox did not start on $DISPLAY" >&2
        exit 1
    fi
    tries=$((tries + 1))
    sleep 0.05
done
"$@"
