#!/bin/sh
# Makes, on the Linux side, the tree of links the Windows tests list under Wine, whose
# CreateSymbolicLinkW makes no link: a sibling link and two links back up the descent.
# Usage: make-linked-tree.sh DIR   (DIR is made afresh)
set -eu

dir="${1:?usage: make-linked-tree.sh DIR}"
rm -rf "$dir"
mkdir -p "$dir/a/sub" "$dir/c"
touch "$dir/a/x.txt" "$dir/a/sub/y.txt" "$dir/c/z.txt"
ln -s .. "$dir/a/sub/up"
ln -s ../.. "$dir/a/sub/top"
ln -s a "$dir/b"
