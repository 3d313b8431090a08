#!/bin/sh
# Checks `kobrana.exe --list` under Wine with its output in a pipe: the lines as UTF-8 bytes, the
# same as the window's path column, NUL-ended with --null, a reader that goes away ending it with
# status 0, and status 1 with a message for a directory that cannot be opened; then started from
# a console (by CONSOLE_STARTER.exe, on the display the caller runs), that it prints there.
# Usage: check-windows-list.sh PROGRAM.exe PREFIX CONSOLE_STARTER.exe
set -eu

usage="usage: check-windows-list.sh PROGRAM.exe PREFIX CONSOLE_STARTER.exe"
program="${1:?$usage}"
prefix="${2:?$usage}"
console_starter="${3:?$usage}"
here="$(dirname "$0")"
fail() { echo "check-windows-list.sh: $*" >&2; exit 1; }

tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/子目录" "$tree/many"
touch "$tree/b.txt" "$tree/A.md" "$tree/子目录/照片 1.jpg"
i=0
while [ $i -lt 2000 ]; do : > "$tree/many/f$i"; i=$((i + 1)); done
windows_tree="Z:$(printf '%s' "$tree" | tr / '\\')"
run() { sh "$here/wine-run.sh" "$prefix" "$program" "$@"; }

actual="$(run --list "$windows_tree" --mask '*.txt;*.jpg;*.md' --subdirs | od -An -tx1 | tr -d ' \n')"
expected="$(printf '%s\\A.md\n%s\\b.txt\n%s\\子目录\\照片 1.jpg\n' "$windows_tree" "$windows_tree" \
    "$windows_tree" | od -An -tx1 | tr -d ' \n')"
[ "$actual" = "$expected" ] || fail "the listing's bytes differ: $actual, not $expected"

actual="$(run --list "$windows_tree" --column name --null --mask '*.jpg' --subdirs | od -An -tx1 |
    tr -d ' \n')"
expected="$(printf '照片 1.jpg\000' | od -An -tx1 | tr -d ' \n')"
[ "$actual" = "$expected" ] || fail "--null gives $actual, not $expected"

status_file="$tree/status"
{ run --list "$windows_tree" --subdirs; echo $? > "$status_file"; } | head -n 1 > /dev/null
[ "$(cat "$status_file")" = 0 ] || fail "a reader that goes away ends it with $(cat "$status_file")"

set +e
message="$(run --list "$windows_tree\\missing" 2>&1 >/dev/null)"
status=$?
set -e
[ "$status" = 1 ] || fail "a missing directory gives status $status, not 1"
case "$message" in
    *无法打开所选目录*) ;;
    *) fail "a missing directory says '$message'" ;;
esac
console_text="$tree/console.txt"
sh "$here/wine-run.sh" "$prefix" "$console_starter" "Z:$(printf '%s' "$console_text" | tr / '\\')" \
    "Z:$(printf '%s' "$program" | tr / '\\')" --list "$windows_tree" --subdirs --mask '*.jpg'
expected="$(printf '0\n%s\\子目录\\照片 1.jpg\n' "$windows_tree")"
[ "$(cat "$console_text")" = "$expected" ] ||
    fail "on a console it printed '$(cat "$console_text")', not '$expected'"
echo "check-windows-list.sh: kobrana.exe --list prints to a pipe and to a console as it should"
