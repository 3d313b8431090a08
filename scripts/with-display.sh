#!/bin/sh
# Runs COMMAND with DISPLAY set to a virtual X display of its own, which goes with it. Xvfb picks
# a free display number itself, as displays are shared.
# Usage: with-display.sh WIDTHxHEIGHT COMMAND [ARGUMENT]...
set -eu

size="${1:?usage: with-display.sh WIDTHxHEIGHT COMMAND [ARGUMENT]...}"
shift
fifo="$(mktemp -u "${TMPDIR:-/tmp}/kobrana-display-XXXXXX")"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" </dev/null >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$fifo"' EXIT
read -r number <"$fifo"
DISPLAY=":$number"
export DISPLAY
"$@"
