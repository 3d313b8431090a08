#!/bin/sh
# Serves a slow share over FUSE and runs accessible_during_run.py against the window listing it,
# in a D-Bus session and an X display of its own. Exits 77 (skipped) where a part is missing.
# Usage: accessible_during_run.sh APP FUSE_TREE_SCRIPT
set -eu

app="${1:?usage: accessible_during_run.sh APP FUSE_TREE_SCRIPT}"
fuse_tree="${2:?usage: accessible_during_run.sh APP FUSE_TREE_SCRIPT}"
here="$(cd "$(dirname "$0")" && pwd)"

for tool in dbus-run-session Xvfb fusermount; do
    command -v "$tool" >/dev/null 2>&1 || { echo "no $tool"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "no at-spi2-core"; exit 77; }
/usr/bin/python3 -c 'import pyatspi, fusepy' 2>/dev/null || { echo "no python3-pyatspi or python3-fusepy"; exit 77; }
[ -w /dev/fuse ] || { echo "/dev/fuse cannot be opened"; exit 77; }

work="$(mktemp -d "${TMPDIR:-/tmp}/kobrana-a11y-XXXXXX")"
share="$work/share"
mkdir "$share"
# Ten directories read at once, and one that takes six seconds: the run lasts that long.
entries=""
for directory in 0 1 2 3 4 5 6 7 8 9; do
    entries="$entries dir:/d$directory:$((100 + directory)) file:/d$directory/a.txt slow:/d$directory:0.2"
done
entries="$entries slow:/d9:6"
# shellcheck disable=SC2086
/usr/bin/python3 "$fuse_tree" "$share" $entries >/dev/null 2>&1 &
server=$!
cleanup() {
    fusermount -u -z "$share" 2>/dev/null || true
    kill -9 "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
tries=0
until [ -d "$share/d0" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || { echo "the FUSE share did not mount"; exit 77; }
    sleep 0.1
done

sh "$here/../../../scripts/with-display.sh" 1280x1024 \
    dbus-run-session -- /usr/bin/python3 "$here/accessible_during_run.py" "$app" "$share"
