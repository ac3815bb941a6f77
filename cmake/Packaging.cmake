# SPDX-License-Identifier: Apache-2.0
#
# Installation and the Debian package.
#
#   cmake --install build --prefix P   P/bin/korvadelin, P/bin/korvadelin-static.exe (a link),
#                                      P/bin/korvadelin-qa, their manual pages in
#                                      P/share/man/man1/ (gzip-compressed), P/share/doc/korvadelin/
#   cd build && cpack -G DEB           korvadelin_<version>-<revision>_<arch>.deb, under /usr
include(GNUInstallDirs)

# The Windows build makes a ZIP of its own instead (cmake/WindowsPackaging.cmake).
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsPackaging.cmake)
  return()
endif()

set(KORVADELIN_PACKAGING_DIR ${CMAKE_CURRENT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${KORVADELIN_PACKAGING_DIR})

# One file that runs on any Linux machine of the same architecture, without the toolchain's
# shared libraries.
if(KORVADELIN_STATIC)
  target_link_options(korvadelin PRIVATE -static)
endif()

install(TARGETS korvadelin korvadelin-aermet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Run scripts call the program by the name its usage line shows; that name is a relative link,
# so it stays right wherever the prefix is moved.
set(KORVADELIN_USAGE_NAME korvadelin-static.exe)
file(CREATE_LINK korvadelin ${CMAKE_CURRENT_BINARY_DIR}/${KORVADELIN_USAGE_NAME} SYMBOLIC)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${KORVADELIN_USAGE_NAME}
        DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages, one per installed program, installed gzip-compressed as Debian wants them. A new
# program adds its name here and its page as docs/<name>.1.
set(KORVADELIN_MANUAL_PAGES korvadelin korvadelin-qa korvadelin-aermet)
set(compressed_pages "")
foreach(page IN LISTS KORVADELIN_MANUAL_PAGES)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/docs/${page}.1)
  set(compressed ${KORVADELIN_PACKAGING_DIR}/${page}.1.gz)
  # -n keeps the name and time out of the gzip header, so that builds are reproducible.
  add_custom_command(OUTPUT ${compressed}
    COMMAND sh -c "gzip -9nc \"$1\" >\"$2\"" sh ${source} ${compressed}
    DEPENDS ${source}
    COMMENT "Compressing the manual page ${page}.1"
    VERBATIM)
  list(APPEND compressed_pages ${compressed})
endforeach()
# The usage-line name has the page of the program it links to.
file(CREATE_LINK korvadelin.1.gz ${KORVADELIN_PACKAGING_DIR}/${KORVADELIN_USAGE_NAME}.1.gz SYMBOLIC)
install(FILES ${compressed_pages} ${KORVADELIN_PACKAGING_DIR}/${KORVADELIN_USAGE_NAME}.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The documents keep the repository's layout, so that the links between them hold once installed.
install(FILES README.md README.zh-TW.md CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES docs/formats.md docs/qa.md docs/windows.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
install(FILES docs/images/qa-report.png docs/images/aermet-report.png
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs/images)
# The example inputs with their expected outputs, so that an installation can be checked.
install(FILES examples/surface.txt examples/upperair.txt
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES examples/expected/surface.out examples/expected/upperair.out
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/expected)

# The Debian changelog, made from CHANGELOG.md. The package has a Debian revision of its own, so
# that a change to the packaging alone can be released without a new program version.
set(KORVADELIN_DEBIAN_REVISION 1)
set(KORVADELIN_DEBIAN_VERSION ${PROJECT_VERSION}-${KORVADELIN_DEBIAN_REVISION})
set(KORVADELIN_MAINTAINER "korvadelin project <korvadelin@users.noreply.invalid>")
set(debian_changelog ${KORVADELIN_PACKAGING_DIR}/changelog.Debian.gz)
add_custom_command(OUTPUT ${debian_changelog}
  COMMAND ${CMAKE_COMMAND} -D CHANGELOG=${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG.md
          -D OUTPUT=${debian_changelog} -D PACKAGE=korvadelin -D VERSION=${KORVADELIN_DEBIAN_VERSION}
          -D MAINTAINER=${KORVADELIN_MAINTAINER}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/DebianChangelog.cmake
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG.md ${CMAKE_CURRENT_SOURCE_DIR}/cmake/DebianChangelog.cmake
  COMMENT "Writing changelog.Debian.gz from CHANGELOG.md"
  VERBATIM)
add_custom_target(packaging_files ALL DEPENDS ${compressed_pages} ${debian_changelog})

# The machine-readable copyright file names the licence by its SPDX identifier.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/cmake/copyright.in ${KORVADELIN_PACKAGING_DIR}/copyright @ONLY)
install(FILES ${debian_changelog} ${KORVADELIN_PACKAGING_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# What lintian reports on purpose, each with its reason (.ci/check-package reads them).
install(FILES cmake/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME korvadelin)

set(CPACK_PACKAGE_NAME korvadelin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "korvadelin project")
set(CPACK_PACKAGE_CONTACT "${KORVADELIN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "converts station observations into AERMET upper-air and surface files")
# Debian wants the long description folded; each line becomes one line of the control file.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "korvadelin reads two fixed-column text files of meteorological observations,"
  "radiosonde sounding levels and hourly surface records, and writes the"
  "upper-air file in the FSL rawinsonde text format and the two-line-per-hour"
  "surface file that the AERMET meteorological preprocessor reads. Invalid values"
  "are replaced by fixed codes, levels without a valid dew point are left out,"
  "and a missing wind is carried over from the previous hour. Console messages"
  "are in Traditional Chinese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KORVADELIN_DEBIAN_REVISION})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Dependencies are computed from the binaries by dpkg-shlibdeps (package dpkg-dev); a static
# binary needs none.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
