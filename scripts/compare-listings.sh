#!/bin/sh
# Lists one tree with the Linux build and with the Windows build under Wine (as Z:\...) and
# fails unless the listings are the same once the root and the separator are mapped. The tree
# holds only names that both systems allow.
# Usage: compare-listings.sh LINUX_LIST_TREE WINDOWS_LIST_TREE.exe WINE_PREFIX
set -eu

linux_tool="${1:?usage: compare-listings.sh LINUX_LIST_TREE WINDOWS_LIST_TREE.exe WINE_PREFIX}"
windows_tool="${2:?missing WINDOWS_LIST_TREE.exe}"
windows_tool="$(cd "$(dirname "$windows_tool")" && pwd)/$(basename "$windows_tool")"
prefix="${3:?missing WINE_PREFIX}"
scripts="$(cd "$(dirname "$0")" && pwd)"

work="$(mktemp -d "${TMPDIR:-/tmp}/kobrana-compare-XXXXXX")"
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
mkdir -p "$tree/Docs/2024/Q1" "$tree/docs-old" "$tree/照片/旅行" "$tree/Ünïcödé/ß" \
    "$tree/deep/a/b/c/d/e/f/g" "$tree/with space/and.dot" "$tree/empty"
for file in "README" "a.txt" "B.TXT" "Docs/notes.md" "Docs/2024/report.final.pdf" \
    "Docs/2024/Q1/data.csv" "docs-old/x" "照片/旅行/海.jpg" "照片/猫.png" "Ünïcödé/é.txt" \
    "Ünïcödé/ß/straße.txt" "deep/a/b/c/d/e/f/g/bottom.txt" "deep/a/top.txt" \
    "with space/file name.txt" "with space/and.dot/.hidden" "~tilde" "#hash" "a+b=c" \
    "emoji😀.txt" "z-last"; do
    touch "$tree/$file"
done
i=0
while [ "$i" -lt 300 ]; do
    touch "$tree/Docs/file$i.log"
    i=$((i + 1))
done
ln -s ../Docs "$tree/deep/to-docs"
ln -s .. "$tree/deep/a/up"

windows_root="Z:$(printf '%s' "$tree" | tr / '\\')"
# Masks in ASCII: the Windows program reads its arguments in the ANSI code page.
for mask in '*.*' '*.TXT;*.png;?.txt' 'file1*.log;*~*'; do
    "$linux_tool" "$tree" "$mask" >"$work/linux.txt"
    "$scripts/wine-run.sh" "$prefix" "$windows_tool" "$windows_root" "$mask" | tr -d '\r' \
        >"$work/windows.txt"
    # Z:\work\...\tree\Docs\a.txt becomes /work/.../tree/Docs/a.txt. The roots go through the
    # environment, as awk -v would read the backslashes as escapes.
    WINDOWS_ROOT="$windows_root" LINUX_ROOT="$tree" awk '{
        windows = ENVIRON["WINDOWS_ROOT"]
        if (index($0, windows) != 1) { print "outside the root: " $0; next }
        rest = substr($0, length(windows) + 1)
        gsub(/\\/, "/", rest)
        print ENVIRON["LINUX_ROOT"] rest
    }' "$work/windows.txt" >"$work/windows-mapped.txt"

    listed=$(wc -l <"$work/linux.txt")
    if [ "$listed" -lt 5 ] || ! cmp -s "$work/linux.txt" "$work/windows-mapped.txt"; then
        echo "compare-listings: with the mask $mask, the Linux and the Windows listing" \
            "differ ($listed Linux lines):" >&2
        diff "$work/linux.txt" "$work/windows-mapped.txt" | head -20 >&2
        exit 1
    fi
    echo "compare-listings: with the mask $mask, Linux and Windows list the same $listed files"
done
