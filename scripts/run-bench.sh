#!/bin/sh
# Runs the benchmarks of BUILD_DIR on one shared tree root; the trees there are built on the first
# run and reused afterwards. Set KOBRANA_BENCH_DIR to put them elsewhere than /tmp.
# Usage: run-bench.sh BUILD_DIR
set -eu

build_dir="${1:?usage: run-bench.sh BUILD_DIR}"
bench_dir="${KOBRANA_BENCH_DIR:-/tmp/kobrana-bench}"
# The window is measured at its full size: Qt's default offscreen screen is narrower than it.
screen="$(cd "$(dirname "$0")/.." && pwd)/tests/ui/large_screen.json"

"$build_dir/bench/listing_bench" "$bench_dir"
if [ -x "$build_dir/bench/window/window_bench" ]; then
    QT_QPA_PLATFORM="offscreen:configfile=$screen" "$build_dir/bench/window/window_bench" "$bench_dir"
fi
if [ -x "$build_dir/bench/window/long_paths_bench" ]; then
    QT_QPA_PLATFORM="offscreen:configfile=$screen" "$build_dir/bench/window/long_paths_bench" "$bench_dir"
fi
