#!/bin/sh
# Fails unless PROGRAM.exe is one file that runs on its own: at most 2 MB, stripped, importing
# only DLLs that come with Windows, with its manifest and its version record in it.
# Usage: check-windows-exe.sh PROGRAM.exe
set -eu

program="${1:?usage: check-windows-exe.sh PROGRAM.exe}"
fail() { echo "check-windows-exe: $*" >&2; exit 1; }
dump="$(x86_64-w64-mingw32-objdump -p "$program")"

size=$(stat -c %s "$program")
[ "$size" -le 2097152 ] || fail "$program is $size bytes, more than 2 MB"
x86_64-w64-mingw32-objdump -h "$program" | grep -q '\.debug' && fail "$program is not stripped"
system_dlls=" ADVAPI32.dll COMCTL32.dll COMDLG32.dll GDI32.dll IMM32.dll KERNEL32.dll msvcrt.dll
    ole32.dll OLEACC.dll OLEAUT32.dll SHELL32.dll SHLWAPI.dll USER32.dll USP10.dll UxTheme.dll "
for dll in $(printf '%s\n' "$dump" | sed -n 's/^[[:space:]]*DLL Name: //p'); do
    case "$(printf '%s' "$system_dlls" | tr '\n' ' ')" in
        *" $dll "*) ;;
        *) fail "$program imports $dll, which Windows does not ship" ;;
    esac
done
# The manifest is kept as its own text; the version record as UTF-16.
manifest="$(strings -n 8 "$program")"
for entry in "PerMonitorV2" "longPathAware" "Microsoft.Windows.Common-Controls" "supportedOS"; do
    printf '%s' "$manifest" | grep -q "$entry" || fail "$program's manifest has no $entry"
done
strings -e l "$program" | grep -qx "1.0.0.0" || fail "$program has no version record 1.0.0.0"
echo "check-windows-exe: $program, $size bytes, imports only system DLLs"
