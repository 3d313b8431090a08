#!/bin/sh
# Readies the Wine prefix PREFIX for the window's tests: Wine has no fallback for Chinese text,
# so the fonts the system draws with are linked to WenQuanYi Zen Hei, which also stands in for
# SimSun; and http addresses open in a recorder that appends each address, quoted, to RECORD (a
# Windows path), so that the links' tests see what the shell was asked to open.
# Usage: prepare-window-prefix.sh PREFIX RECORD
set -eu

prefix="${1:?usage: prepare-window-prefix.sh PREFIX RECORD}"
record="${2:?missing RECORD}"
scripts="$(cd "$(dirname "$0")" && pwd)"
reg() { "$scripts/wine-run.sh" "$prefix" reg add "$@" /f >/dev/null; }

link='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
for face in "Tahoma" "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif" "Segoe UI"; do
    reg "$link" /v "$face" /t REG_MULTI_SZ /d "wqy-zenhei.ttc,WenQuanYi Zen Hei"
done
reg 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' /v SimSun /t REG_SZ \
    /d "WenQuanYi Zen Hei"
# Quoted, so that cmd takes an address's '&' as text.
reg 'HKCR\http\shell\open\command' /ve /t REG_SZ /d "cmd.exe /c echo \"%1\">>\"$record\""
