#!/bin/sh
# Starts Wine's server and boots the prefix PREFIX (made when missing), so that the programs run
# after it do not each wait about 3 s for Wine's services. Both are detached from our output:
# the services they leave running would otherwise hold a caller's pipe open.
# Usage: start-wine.sh PREFIX
set -eu

prefix="${1:?usage: start-wine.sh PREFIX}"
mkdir -p "$prefix"
WINEPREFIX="$prefix" setsid -f wineserver -p </dev/null >/dev/null 2>&1
setsid -w "$(dirname "$0")/wine-run.sh" "$prefix" wineboot </dev/null >/dev/null 2>&1
