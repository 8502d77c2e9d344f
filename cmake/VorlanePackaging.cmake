# What Vorlane installs beyond the libraries, headers and CMake package: the
# pkg-config file, the desktop entry and icon, the documentation files, and
# the CPack set-up that turns an installation into a Debian package.
#
# Everything takes its version from project(), so the package, vorlane.pc and
# VorlaneConfigVersion.cmake always agree.

set(VORLANE_HOMEPAGE "https://vorlane.example.org/")
set(VORLANE_MAINTAINER "The Vorlane developers <maintainers@vorlane.example.org>")

# pkg-config: the path back from the .pc file's folder to the prefix, so the
# file needs no absolute path and works wherever the tree is unpacked.
file(RELATIVE_PATH VORLANE_PC_TO_PREFIX
     /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" VORLANE_PC_TO_PREFIX "${VORLANE_PC_TO_PREFIX}")
configure_file(${PROJECT_SOURCE_DIR}/data/vorlane.pc.in ${PROJECT_BINARY_DIR}/vorlane.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vorlane.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The program's launcher entry and icon, where desktops look for them.
if(VORLANE_BUILD_APP)
  install(FILES ${PROJECT_SOURCE_DIR}/data/vorlane.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/data/vorlane.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# Documentation: the README, and the licence as the machine-readable
# copyright file that Debian expects (a second copy as LICENSE would only
# repeat it). The copyright file's licence text is LICENSE's own, indented,
# with "." for blank lines.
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

# Debian wants a changelog beside the copyright file, compressed with gzip -9
# and no time stamp inside, so that two builds give the same bytes.
configure_file(${PROJECT_SOURCE_DIR}/data/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
find_program(VORLANE_GZIP gzip)
if(VORLANE_GZIP)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
    COMMAND ${VORLANE_GZIP} -9nfk ${PROJECT_BINARY_DIR}/changelog
    DEPENDS ${PROJECT_BINARY_DIR}/changelog VERBATIM)
  add_custom_target(vorlane_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
  install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${VORLANE_DOC_DIR})
  # The program's manual page, compressed the same way.
  if(VORLANE_BUILD_APP)
    configure_file(${PROJECT_SOURCE_DIR}/data/vorlane.1 ${PROJECT_BINARY_DIR}/vorlane.1 @ONLY)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/vorlane.1.gz
      COMMAND ${VORLANE_GZIP} -9nfk ${PROJECT_BINARY_DIR}/vorlane.1
      DEPENDS ${PROJECT_BINARY_DIR}/vorlane.1 VERBATIM)
    add_custom_target(vorlane_manual ALL DEPENDS ${PROJECT_BINARY_DIR}/vorlane.1.gz)
    install(FILES ${PROJECT_BINARY_DIR}/vorlane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endif()

# CPack: one Debian package, vorlane_<version>_<arch>.deb. The run-time
# dependencies come from dpkg-shlibdeps over the installed binaries, so they
# follow whatever the program links against.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlane)
set(CPACK_PACKAGE_VENDOR "The Vorlane developers")
set(CPACK_PACKAGE_CONTACT "${VORLANE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "digit-sum puzzle program and numeric C++ library units")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VORLANE_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VORLANE_MAINTAINER}")
# The long description that package managers show below the summary (CPack
# puts the summary first and indents the lines).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vorlane answers one counting puzzle (how many whole numbers below 1,000,000
have decimal digits that add up to three) three ways in a small Qt window.
.
It also ships three general C++20 library units, as static libraries with
their headers, a CMake package (find_package(Vorlane)) and a pkg-config file:
arbitrary-precision integers with decimal limbs (TInteger), a prime table with
factoring and divisor queries and a 64-bit generator (TPrimes), and
combinations and permutations in twelve orders with ranking, unranking and
random selection (TComboSet).")
include(CPack)
