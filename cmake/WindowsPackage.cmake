# The Windows program's packages, made by cpack in the build folder: a portable zip of
# kobrana.exe, LICENSE and README.txt, and an NSIS installer in Chinese that installs for the
# current user alone, without administrator rights: Start-menu shortcut, uninstaller, and an
# Explorer entry on folders that lists them. Its finish page offers to start the program; the
# uninstaller closes a running one first.
set(CPACK_PACKAGE_NAME Kobrana)
set(CPACK_PACKAGE_VENDOR Vennoria)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lists a directory's files as names and paths to copy")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Kobrana)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Kobrana)
set(CPACK_PACKAGE_FILE_NAME kobrana-${PROJECT_VERSION}-windows-x64)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_EXECUTABLES kobrana Kobrana)
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/app/windows-readme.txt DESTINATION . RENAME README.txt)

set(CPACK_NSIS_PACKAGE_NAME Kobrana)
set(CPACK_NSIS_DISPLAY_NAME Kobrana)
set(CPACK_NSIS_INSTALL_ROOT "$LOCALAPPDATA\\\\Programs")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/app/kobrana.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/app/kobrana.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME kobrana.exe)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN kobrana.exe)
# In UTF-8, as its byte order mark tells makensis.
set(CPACK_NSIS_DEFINES "!include \\\"${PROJECT_SOURCE_DIR}/cmake/close-running-kobrana.nsh\\\"")
set(folder_entry "Software\\\\Classes\\\\Directory\\\\shell\\\\Kobrana")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  WriteRegStr HKCU '${folder_entry}' '' '列出文件 (Kobrana)'
  WriteRegStr HKCU '${folder_entry}' 'Icon' '$INSTDIR\\\\kobrana.exe'
  WriteRegStr HKCU '${folder_entry}\\\\command' '' '\\\"$INSTDIR\\\\kobrana.exe\\\" \\\"%V\\\"'")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
  Call un.CloseRunningKobrana
  DeleteRegKey HKCU '${folder_entry}'")

# CMake's own installer script, made to install for the current user: no elevation, the user's
# Start menu and registry; in Chinese alone, as the program is; and a 64-bit Unicode installer,
# as the program is one, which also keeps the Chinese texts.
file(READ ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in nsis_template)
string(REPLACE "RequestExecutionLevel admin" "RequestExecutionLevel user" nsis_template
    "${nsis_template}")
string(REPLACE "SetShellVarContext all" "SetShellVarContext current" nsis_template
    "${nsis_template}")
string(REGEX REPLACE "(  !insertmacro MUI_LANGUAGE \"[A-Za-z]+\"[^\n]*\n)+"
    "  !insertmacro MUI_LANGUAGE \"SimpChinese\"\n" nsis_template "${nsis_template}")
# After the first line, which starts with the template's byte order mark.
string(FIND "${nsis_template}" "\n" first_line_end)
math(EXPR rest_start "${first_line_end} + 1")
string(SUBSTRING "${nsis_template}" 0 ${rest_start} first_line)
string(SUBSTRING "${nsis_template}" ${rest_start} -1 rest)
file(WRITE ${CMAKE_BINARY_DIR}/nsis-template/NSIS.template.in "${first_line}Target amd64-unicode\n${rest}")
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_BINARY_DIR}/nsis-template)

include(CPack)
