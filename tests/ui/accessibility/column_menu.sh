#!/bin/sh
# Lists a few files and runs column_menu.py against the window's open column menu, in a D-Bus
# session and an X display of its own. Exits 77 (skipped) where a part is missing.
# Usage: column_menu.sh APP
set -eu

app="${1:?usage: column_menu.sh APP}"
here="$(cd "$(dirname "$0")" && pwd)"

for tool in dbus-run-session Xvfb; do
    command -v "$tool" >/dev/null 2>&1 || { echo "no $tool"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "no at-spi2-core"; exit 77; }
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "no python3-pyatspi"; exit 77; }

work="$(mktemp -d "${TMPDIR:-/tmp}/kobrana-a11y-menu-XXXXXX")"
trap 'rm -rf "$work"' EXIT
for name in a.txt b.txt 报告.docx; do : >"$work/$name"; done

sh "$here/../../../scripts/with-display.sh" 1280x1024 \
    dbus-run-session -- /usr/bin/python3 "$here/column_menu.py" "$app" "$work"
