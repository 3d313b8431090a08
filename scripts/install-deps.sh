#!/bin/sh
# Installs the Debian packages that building, testing, packaging or taking screenshots needs.
# Usage: install-deps.sh [build|test|bench|format|package|screenshot|pictures|windows|
#                         package-windows]...
#        (default: build)
set -eu

groups="${*:-build}"
# The build configures the tests too, so it needs GoogleTest's headers even when it builds only
# the program; the program shows its Chinese captions and Qt's dialogs with the last two.
build_packages="g++ cmake make pkg-config qt6-base-dev libgl-dev libgtest-dev fonts-wqy-zenhei
    qt6-translations-l10n"
# A virtual display, and the tools that find the window on it and take its picture.
screenshot_packages="xvfb xauth x11-utils imagemagick xdotool"
packages=""
for group in $groups; do
    case "$group" in
        build) packages="$packages $build_packages" ;;
        # unicode-data: the property files the text break tables are checked against, and
        # Unicode's own test files for them; python3: the CSV table read back by Python's csv
        # module; tzdata: the time zones local times are checked in. An accessibility client
        # questions the window in a D-Bus session on a virtual display.
        test) packages="$packages $build_packages desktop-file-utils appstream locales groff-base fuse3
            python3-fusepy unicode-data python3 tzdata python3-pyatspi at-spi2-core dbus-daemon xvfb" ;;
        # fd, which `kobrana --list` is timed against.
        bench) packages="$packages $build_packages fd-find" ;;
        # Debian's clang-format, which .ci/run checks the sources with.
        format) packages="$packages clang-format git" ;;
        package) packages="$packages $build_packages dpkg-dev file lintian" ;;
        screenshot) packages="$packages $screenshot_packages" ;;
        # The pictures of the window are taken with and without a small window manager.
        pictures) packages="$packages $screenshot_packages openbox" ;;
        # The core and the window cross-built for Windows (posix threads, for std::thread) with
        # GoogleTest's sources, run under 64-bit Wine on a virtual display with a small window
        # manager and a Chinese font, and built for Linux too to compare the listings.
        windows) packages="$packages g++ cmake make libgtest-dev googletest
            g++-mingw-w64-x86-64-posix wine wine64 xvfb openbox fonts-wqy-zenhei unicode-data" ;;
        # The Windows program's portable zip and its installer.
        package-windows) packages="$packages zip nsis" ;;
        *) echo "install-deps.sh: unknown group '$group'" >&2; exit 2 ;;
    esac
done

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    echo "install-deps.sh: need root or sudo to install:$missing" >&2
    exit 1
fi
echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$as_root apt-get update -qq
# shellcheck disable=SC2086
$as_root apt-get install -y -qq --no-install-recommends $missing
