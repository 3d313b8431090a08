#!/bin/sh
# Mounts, or unmounts, the folder whose listing with subdirectories takes seconds, for the
# window scenarios that act during a run: a chain of 60 nested directories, each holding a file,
# whose reads take 50 ms each. Being nested, they are read one after another however many
# threads the scan has, and a stop is never held up by more than one read.
# Usage: slow_tree.sh start|stop MOUNTPOINT
set -eu
action="$1"
mountpoint="$2"
script="$(dirname "$0")/../listing/posix/fuse_tree.py"

is_mounted() { grep -q " $mountpoint fuse" /proc/mounts; }

case "$action" in
    start)
        if is_mounted; then fusermount3 -u -z "$mountpoint"; fi
        mkdir -p "$mountpoint"
        entries=""
        path=""
        for level in $(seq 0 59); do
            path="$path/d$level"
            entries="$entries dir:$path:$((100 + level)) slow:$path:0.05 file:$path/a.txt"
        done
        # shellcheck disable=SC2086
        nohup /usr/bin/python3 "$script" "$mountpoint" $entries >/dev/null 2>&1 &
        for _ in $(seq 1 100); do
            if is_mounted; then exit 0; fi
            sleep 0.1
        done
        echo "slow_tree.sh: the tree did not mount at $mountpoint" >&2
        exit 1
        ;;
    stop)
        if is_mounted; then fusermount3 -u -z "$mountpoint"; fi
        rmdir "$mountpoint" 2>/dev/null || true
        ;;
    *)
        echo "slow_tree.sh: start or stop, not '$action'" >&2
        exit 2
        ;;
esac
