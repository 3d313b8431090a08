#!/bin/sh
# Builds the Windows benchmarks into build-windows/ (the preset mingw-release) and runs them under
# Wine, on a virtual display of their own, on the 100,000-file tree of `make bench` (built on the
# Linux side when missing, under $KOBRANA_BENCH_DIR or /tmp/kobrana-bench): the core and
# `kobrana.exe --list` against `cmd /c dir /s /b`, the window against the core, the core against a plain FindFirstFileExW walker on combs of 250, 500 and
# 1,000 levels, a column of a million lines, and the program's start until its window shows
# against its start to print its version, and the window's first lines over a slow share against
# its whole run there.
# Usage: bench-windows.sh [JOBS]   (default: nproc)
set -eu
cd "$(dirname "$0")/.."

build_dir=build-windows
jobs="${1:-$(nproc)}"
bench_dir="${KOBRANA_BENCH_DIR:-/tmp/kobrana-bench}"
files=100000

if [ "${KOBRANA_OWN_DISPLAY:-}" != 1 ]; then
    sh scripts/install-deps.sh windows screenshot
    KOBRANA_OWN_DISPLAY=1 exec sh scripts/with-display.sh 1280x1024 sh scripts/bench-windows.sh \
        "$jobs"
fi

sh scripts/build-windows.sh "$jobs"
cmake --preset mingw-release -DKOBRANA_BUILD_BENCH=ON
cmake --build --preset mingw-release -j "$jobs" --target dir_bench window_bench long_paths_bench \
    slow_share_bench
cmake --preset linux-beside-windows
cmake --build --preset linux-beside-windows -j "$jobs" --target prepare_tree

tree="$("$build_dir/linux/bench/prepare_tree" "$bench_dir" "$files" | tail -n 1)"
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
# The combs, as dir_bench takes them: each one's path and levels.
set --
for levels in 250 500 1000; do
    comb="$("$build_dir/linux/bench/prepare_tree" "$bench_dir" comb "$levels" | tail -n 1)"
    set -- "$@" "$(windows_path "$comb")" "$levels"
done
prefix="$(cd "$build_dir" && pwd)/wine-prefix"
# Wine's services start with the display, so that the windows they own can show.
WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
sh scripts/start-wine.sh "$prefix"
. scripts/fuse-share.sh
trap 'WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; unmount_share' EXIT
windows_tree="$(windows_path "$tree")"
program="$(cd "$build_dir" && pwd)/app/kobrana.exe"
sh scripts/wine-run.sh "$prefix" "$(cd "$build_dir" && pwd)/bench/windows/dir_bench.exe" \
    "$windows_tree" "$files" "$(windows_path "$program")" "$@"
sh scripts/wine-run.sh "$prefix" "$(cd "$build_dir" && pwd)/bench/windows/window_bench.exe" \
    "$windows_tree" "$files"
for wrap in on off; do
    sh scripts/wine-run.sh "$prefix" "$(cd "$build_dir" && pwd)/bench/windows/long_paths_bench.exe" \
        "$wrap"
done

# The window over a slow share, served over FUSE: 40 directories of 5 files each, every read of a
# directory 200 ms. Wine reads one directory at a time, so the share is a tenth of `make bench`'s.
share_directories=40
share_files=5
set -- "slow:/:0.2"
for directory in $(seq 0 $((share_directories - 1))); do
    name=$(printf '/d%03d' "$directory")
    set -- "$@" "dir:$name:$((1000 + directory))" "slow:$name:0.2"
    for file in $(seq 0 $((share_files - 1))); do set -- "$@" "file:$name/f$file.txt"; done
done
slow_share="$(cd "$build_dir" && pwd)/bench-slow-share"
if mount_share "$slow_share" "$@"; then
    sh scripts/wine-run.sh "$prefix" "$(cd "$build_dir" && pwd)/bench/windows/slow_share_bench.exe" \
        "$(windows_path "$slow_share")" "$share_directories" "$share_files"
    unmount_share
else
    echo "windows window slow share dirs=$share_directories: skipped, $share_unavailable"
fi

# From starting the program until its window shows, against starting it to print its version:
# both pay Wine's start of a process; the difference is the window's own. Best of five.
now_ms() { date +%s%3N; }
best_version=""
best_window=""
for _ in 1 2 3 4 5; do
    start=$(now_ms)
    sh scripts/wine-run.sh "$prefix" "$program" --version >/dev/null
    took=$(($(now_ms) - start))
    [ -z "$best_version" ] || [ "$took" -lt "$best_version" ] && best_version=$took

    start=$(now_ms)
    sh scripts/wine-run.sh "$prefix" "$program" &
    runner=$!
    until xdotool search --onlyvisible --name '^Marvessa1\.0\.20131114$' >/dev/null 2>&1; do
        sleep 0.01
    done
    took=$(($(now_ms) - start))
    [ -z "$best_window" ] || [ "$took" -lt "$best_window" ] && best_window=$took
    kill "$runner" 2>/dev/null || true
    wait "$runner" 2>/dev/null || true
done
echo "windows program start: version_ms=$best_version window_shown_ms=$best_window"
ratio=$(echo "scale=3; $best_window / $best_version" | bc 2>/dev/null || echo "?")
echo "ratio start/version windows: $ratio"
exe_bytes=$(stat -c %s "$program")
imports=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\s*DLL Name: //p' | tr '\n' ' ')
echo "windows exe: bytes=$exe_bytes imports=$imports"
