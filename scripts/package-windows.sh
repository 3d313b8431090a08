#!/bin/sh
# Makes the Windows program's portable zip and its installer in BUILD_DIR (after
# build-windows.sh), then tries the installer under Wine, on a virtual display of its own: the
# installer's pages, in Chinese, gone through with Enter until its finish page starts the
# program; a silent install for the current user that must put the program, its shortcut and its
# Explorer entry in place and start; and, while the installed program runs, a silent uninstall
# that must close it and take everything away again.
# Usage: package-windows.sh [BUILD_DIR]   (default: build-windows)
set -eu
cd "$(dirname "$0")/.."

if [ "${KOBRANA_OWN_DISPLAY:-}" != 1 ]; then
    sh scripts/install-deps.sh package-windows screenshot
    KOBRANA_OWN_DISPLAY=1 exec sh scripts/with-display.sh 1280x1024 sh scripts/package-windows.sh \
        "$@"
fi

build_dir="$(cd "${1:-build-windows}" && pwd)"
(cd "$build_dir" && cpack -G "ZIP;NSIS" -C Release >/dev/null)
zip="$build_dir/kobrana-1.0.0-windows-x64.zip"
installer="$build_dir/kobrana-1.0.0-windows-x64.exe"
listing="$(unzip -Z1 "$zip" | sort | tr '\n' ' ')"
[ "$listing" = "LICENSE README.txt kobrana.exe " ] || {
    echo "package-windows: the zip holds $listing" >&2
    exit 1
}

# A prefix of its own, so that nothing of an earlier try is left in it.
prefix="$build_dir/installer-prefix"
rm -rf "$prefix"
sh scripts/start-wine.sh "$prefix"
trap 'WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true' EXIT
wine() { "$(pwd)/scripts/wine-run.sh" "$prefix" "$@"; }
user_dir="$prefix/drive_c/users/$(id -un)"
programs="$user_dir/AppData/Local/Programs/Kobrana"
shortcut="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Kobrana/Kobrana.lnk"
entry='HKCU\Software\Classes\Directory\shell\Kobrana'
fail() { echo "package-windows: $*" >&2; exit 1; }

# The desktop's own menus, which Wine's menu builder would write shortcuts into.
desktop_marker="$build_dir/installer-started"
touch "$desktop_marker"
desktop_menus="${XDG_DATA_HOME:-$HOME/.local/share}/applications ${XDG_CONFIG_HOME:-$HOME/.config}/menus"

window_title='^Marvessa1\.0\.20131114$'
# Waits up to 20 s for a window whose title matches $1; prints its id.
wait_for_window() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 | grep . && return 0
        sleep 0.2
    done
    return 1
}

# The installer's own pages: Enter takes the default of each, the finish page's included, which
# is to start Kobrana.
wine "$installer" &
installer_run=$!
wait_for_window '^Kobrana 安装' >/dev/null || fail "the installer shows no window titled 'Kobrana 安装'"
for _ in $(seq 15); do
    xdotool search --onlyvisible --name "$window_title" >/dev/null 2>&1 && break
    page="$(xdotool search --onlyvisible --name '^Kobrana 安装' 2>/dev/null | head -n 1)" || true
    [ -z "$page" ] || xdotool windowfocus --sync "$page" key Return >/dev/null 2>&1 || true
    sleep 1
done
wait_for_window "$window_title" >/dev/null || fail "the installer's finish page started no Kobrana"
wait "$installer_run" || fail "the installer went through its pages with an error"
WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
rm -rf "$prefix"
sh scripts/start-wine.sh "$prefix"

wine "$installer" /S
[ -f "$programs/kobrana.exe" ] || fail "the silent install put no kobrana.exe in $programs"
[ -f "$shortcut" ] || fail "the silent install made no Start-menu shortcut"
wine reg query "$entry\\command" /ve | grep -q 'kobrana.exe" "%V"' ||
    fail "the silent install made no Explorer entry for folders"
version="$(wine "$programs/kobrana.exe" --version)"
[ "$version" = "kobrana 1.0.20131114" ] || fail "the installed program says '$version'"

# The uninstall while the program runs: it must close it, not leave it running without its file.
wine "$programs/kobrana.exe" &
program_run=$!
wait_for_window "$window_title" >/dev/null || fail "the installed program shows no window"
wine "$programs/Uninstall.exe" /S
# The uninstaller runs a copy of itself and returns at once; the copy takes a moment.
for _ in $(seq 50); do
    [ -e "$programs/kobrana.exe" ] || [ -e "$shortcut" ] || break
    sleep 0.2
done
for _ in $(seq 50); do
    kill -0 "$program_run" 2>/dev/null || break
    sleep 0.2
done
! kill -0 "$program_run" 2>/dev/null || fail "the silent uninstall left Kobrana running"
! xdotool search --onlyvisible --name "$window_title" >/dev/null 2>&1 ||
    fail "the silent uninstall left Kobrana's window open"
[ ! -e "$programs/kobrana.exe" ] || fail "the silent uninstall left kobrana.exe"
[ ! -e "$shortcut" ] || fail "the silent uninstall left the Start-menu shortcut"
! wine reg query "$entry" >/dev/null 2>&1 || fail "the silent uninstall left the Explorer entry"
! wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kobrana' \
    >/dev/null 2>&1 || fail "the silent uninstall left its entry in the installed programs"
# shellcheck disable=SC2086
left_on_desktop="$(find $desktop_menus -newer "$desktop_marker" -type f 2>/dev/null || true)"
[ -z "$left_on_desktop" ] || fail "Wine's menu builder wrote to the desktop: $left_on_desktop"
echo "package-windows: $zip"
echo "package-windows: $installer (installed and uninstalled under Wine)"
