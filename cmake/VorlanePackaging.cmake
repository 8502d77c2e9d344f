# What Vorlane installs beyond the libraries, headers and CMake package: the
# pkg-config file, the desktop entry and icon, the program's manual page and
# the documentation files. debian/ turns an installation into the Debian
# packages.
#
# Everything takes its version from project(), so the packages, vorlane.pc
# and VorlaneConfigVersion.cmake always agree.

set(VORLANE_HOMEPAGE "https://vorlane.example.org/")
set(VORLANE_MAINTAINER "The Vorlane developers <maintainers@vorlane.example.org>")

# pkg-config: the prefix is the one installed into, known only when
# installing (cmake --install --prefix may differ from the configured one), so
# the file is written then. A plain absolute prefix lets pkg-config drop the
# system's own include and library folders and lets PKG_CONFIG_SYSROOT_DIR
# move the paths into an unpacked root.
set(VORLANE_PC_PREFIX "@VORLANE_PC_PREFIX@")
configure_file(${PROJECT_SOURCE_DIR}/data/vorlane.pc.in ${PROJECT_BINARY_DIR}/vorlane.pc.in @ONLY)
install(CODE "
  set(VORLANE_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  configure_file(\"${PROJECT_BINARY_DIR}/vorlane.pc.in\" \"${PROJECT_BINARY_DIR}/install/vorlane.pc\" @ONLY)")
install(FILES ${PROJECT_BINARY_DIR}/install/vorlane.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The program's launcher entry, icon and manual page, where desktops and man
# look for them (packaging compresses the page).
if(VORLANE_BUILD_APP)
  install(FILES ${PROJECT_SOURCE_DIR}/data/vorlane.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/data/vorlane.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  configure_file(${PROJECT_SOURCE_DIR}/data/vorlane.1 ${PROJECT_BINARY_DIR}/vorlane.1 @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/vorlane.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# Documentation: the README, and the licence as the machine-readable
# copyright file that Debian expects (a second copy as LICENSE would only
# repeat it; the packages take this file as theirs). The copyright file's
# licence text is LICENSE's own, indented, with "." for blank lines.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE vorlane_license)
string(REGEX REPLACE "^[^\n]*\n\n[^\n]*\n\n" "" vorlane_license_body "${vorlane_license}")
string(REGEX REPLACE "\n+$" "" vorlane_license_body "${vorlane_license_body}")
string(REPLACE "\n\n" "\n.\n" vorlane_license_body "${vorlane_license_body}")
string(REPLACE "\n" "\n " vorlane_license_body " ${vorlane_license_body}")
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" _ "${vorlane_license}")
set(VORLANE_COPYRIGHT_HOLDER "${CMAKE_MATCH_1}")
file(WRITE ${PROJECT_BINARY_DIR}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: vorlane
Upstream-Contact: ${VORLANE_MAINTAINER}
Source: ${VORLANE_HOMEPAGE}

Files: *
Copyright: ${VORLANE_COPYRIGHT_HOLDER}
License: Expat
${vorlane_license_body}
")
set(VORLANE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/vorlane)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_BINARY_DIR}/copyright
        DESTINATION ${VORLANE_DOC_DIR})
