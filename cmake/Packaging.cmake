# Installation and the Debian package.
#
#   cmake --install build --prefix P   P/bin/korvadelin, P/bin/korvadelin-static.exe (a link),
#                                      P/share/man/man1/korvadelin.1, P/share/doc/korvadelin/
#   cd build && cpack -G DEB           korvadelin_<version>_<arch>.deb, installed under /usr
include(GNUInstallDirs)

# One file that runs on any Linux machine of the same architecture, without the toolchain's
# shared libraries.
if(KORVADELIN_STATIC)
  target_link_options(korvadelin PRIVATE -static)
endif()

install(TARGETS korvadelin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Run scripts call the program by the name its usage line shows; that name is a relative link,
# so it stays right wherever the prefix is moved.
set(KORVADELIN_USAGE_NAME korvadelin-static.exe)
file(CREATE_LINK korvadelin ${CMAKE_CURRENT_BINARY_DIR}/${KORVADELIN_USAGE_NAME} SYMBOLIC)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${KORVADELIN_USAGE_NAME}
        DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES docs/korvadelin.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(TARGETS korvadelin-aermet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES docs/korvadelin-aermet.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md CHANGELOG.md docs/formats.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The example inputs with their expected outputs, so that an installation can be checked.
install(FILES examples/surface.txt examples/upperair.txt
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES examples/expected/surface.out examples/expected/upperair.out
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/expected)

set(CPACK_PACKAGE_NAME korvadelin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "korvadelin project")
set(CPACK_PACKAGE_CONTACT "korvadelin project <korvadelin@users.noreply.invalid>")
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
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Dependencies are computed from the binaries by dpkg-shlibdeps (package dpkg-dev); a static
# binary needs none.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
