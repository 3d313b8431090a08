; The uninstaller's step before it removes any file: Windows keeps the file of a program that
; runs, so a running Kobrana is closed first. The user is asked; a silent uninstall closes it
; unasked. When it does not close, or kobrana.exe cannot be removed all the same, the uninstall
; stops with error level 2 and leaves everything in place.
!include WinMessages.nsh
!define KOBRANA_WINDOW_CLASS "KobranaForm1"
; Each wait is a tenth of a second; five seconds in all.
!define KOBRANA_CLOSE_TRIES 50

Function un.CloseRunningKobrana
  FindWindow $0 "${KOBRANA_WINDOW_CLASS}"
  StrCmp $0 0 remove_program
  MessageBox MB_OKCANCEL|MB_ICONEXCLAMATION \
    "Kobrana 正在运行。按“确定”关闭它并继续卸载，按“取消”停止卸载。" /SD IDOK IDOK close_windows
  SetErrorLevel 2
  Abort "Kobrana 仍在运行，卸载已停止。"

close_windows:
  StrCpy $1 0
close_next:
  FindWindow $0 "${KOBRANA_WINDOW_CLASS}"
  StrCmp $0 0 remove_program
  SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=2000
  Sleep 100
  IntOp $1 $1 + 1
  IntCmp $1 ${KOBRANA_CLOSE_TRIES} 0 close_next 0
  MessageBox MB_OK|MB_ICONSTOP "Kobrana 没有关闭，卸载已停止。" /SD IDOK
  SetErrorLevel 2
  Abort "Kobrana 没有关闭，卸载已停止。"

; A program that has just closed its window may still hold its file for a moment; one without a
; window (kobrana --list) holds it until it ends.
remove_program:
  StrCpy $1 0
try_remove:
  ClearErrors
  Delete "$INSTDIR\kobrana.exe"
  IfErrors 0 removed
  IntOp $1 $1 + 1
  IntCmp $1 ${KOBRANA_CLOSE_TRIES} 0 wait_and_retry 0
  MessageBox MB_OK|MB_ICONSTOP "无法删除 $INSTDIR\kobrana.exe：Kobrana 也许仍在运行。卸载已停止。" \
    /SD IDOK
  SetErrorLevel 2
  Abort "无法删除 kobrana.exe，卸载已停止。"
wait_and_retry:
  Sleep 100
  Goto try_remove
removed:
FunctionEnd
