#!/bin/sh
# Runs a 64-bit Windows program under Wine in the prefix PREFIX, quietly and without the .NET and
# HTML engines a fresh prefix would otherwise offer to install. Wine's menu builder is off, so
# that no shortcut an installer makes turns into a menu entry on the desktop that runs us.
# Usage: wine-run.sh PREFIX PROGRAM.exe [ARGUMENT]...
set -eu

prefix="${1:?usage: wine-run.sh PREFIX PROGRAM.exe [ARGUMENT]...}"
shift
mkdir -p "$prefix"
WINEPREFIX="$prefix"
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES

# Debian puts no wine64 on PATH; its loader runs 64-bit programs without asking for wine32.
if [ -x /usr/lib/wine/wine64 ]; then
    exec /usr/lib/wine/wine64 "$@"
fi
exec wine "$@"
