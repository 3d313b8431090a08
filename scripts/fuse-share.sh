# Shell functions that serve a tree over FUSE with tests/listing/posix/fuse_tree.py, for the
# Windows tests and benchmarks to list as Z:\...; sourced, not run, from the repository's root.

share_server=""
share_mountpoint=""
share_unavailable=""

# Mounts the tree of ENTRYs (as fuse_tree.py takes them) at MOUNTPOINT; when it cannot, fails
# with the reason in share_unavailable.
# Usage: mount_share MOUNTPOINT ENTRY...
mount_share() {
    share_mountpoint=$1
    shift
    if [ ! -w /dev/fuse ]; then
        share_unavailable="/dev/fuse is not writable here"
        return 1
    fi
    if ! /usr/bin/python3 -c 'import fusepy' 2>/dev/null; then
        share_unavailable="Python's fusepy is missing"
        return 1
    fi
    # One a run before left behind.
    if grep -q " $share_mountpoint fuse" /proc/mounts; then fusermount -u -z "$share_mountpoint"; fi
    mkdir -p "$share_mountpoint"
    /usr/bin/python3 tests/listing/posix/fuse_tree.py "$share_mountpoint" "$@" >/dev/null 2>&1 &
    share_server=$!
    tries=0
    until grep -q " $share_mountpoint fuse" /proc/mounts; do
        if [ "$tries" -ge 100 ] || ! kill -0 "$share_server" 2>/dev/null; then
            share_unavailable="the share did not mount at $share_mountpoint"
            unmount_share
            return 1
        fi
        tries=$((tries + 1))
        sleep 0.1
    done
}

unmount_share() {
    if [ -n "$share_server" ]; then
        fusermount -u -z "$share_mountpoint" 2>/dev/null || true
        kill -9 "$share_server" 2>/dev/null || true
        share_server=""
    fi
}
