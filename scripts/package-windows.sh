#!/bin/sh
# Makes the Windows program's portable zip and its installer in BUILD_DIR (after
# build-windows.sh), then tries the installer under Wine: a silent install for the current user
# that must put the program, its shortcut and its Explorer entry in place and start, and a silent
# uninstall that must take them all away again.
# Usage: package-windows.sh [BUILD_DIR]   (default: build-windows)
set -eu
cd "$(dirname "$0")/.."

build_dir="$(cd "${1:-build-windows}" && pwd)"
sh scripts/install-deps.sh package-windows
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

wine "$installer" /S
[ -f "$programs/kobrana.exe" ] || fail "the silent install put no kobrana.exe in $programs"
[ -f "$shortcut" ] || fail "the silent install made no Start-menu shortcut"
wine reg query "$entry\\command" /ve | grep -q 'kobrana.exe" "%V"' ||
    fail "the silent install made no Explorer entry for folders"
version="$(wine "$programs/kobrana.exe" --version)"
[ "$version" = "kobrana 1.0.20131114" ] || fail "the installed program says '$version'"

wine "$programs/Uninstall.exe" /S
# The uninstaller runs a copy of itself and returns at once; the copy takes a moment.
for _ in $(seq 50); do
    [ -e "$programs/kobrana.exe" ] || [ -e "$shortcut" ] || break
    sleep 0.2
done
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
