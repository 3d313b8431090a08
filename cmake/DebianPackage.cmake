# The program as a Debian package: `cpack -G DEB` in the build directory (`make package`) makes
# kobrana_<version>_<arch>.deb, which `apt install ./kobrana_*.deb` installs with what it needs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kobrana)
set(CPACK_PACKAGE_VENDOR Vennoria)
set(CPACK_PACKAGE_CONTACT "Vennoria <kobrana@vennoria.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KOBRANA_SITE_ROOT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lists a directory's files as names and paths to copy")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
Tolvane turns the contents of a directory into ready-to-copy text: pick a
directory, a file-name mask and two options, and three columns fill with one
line per file: the file names, the full paths, and name=path lines.]])
# dpkg-shlibdeps finds the libraries that the program links; the rest it loads at run time:
# Qt's platform plugins to open a window at all, a font with the captions' Chinese characters,
# and Qt's Chinese texts for its standard dialogs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wqy-zenhei, qt6-translations-l10n")
# Qt opens the web links through xdg-open where it is installed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)

include(CPack)
