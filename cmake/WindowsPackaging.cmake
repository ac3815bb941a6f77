# SPDX-License-Identifier: Apache-2.0
#
# The Windows package: one ZIP that unpacks into a folder of its own, with the three programs,
# in bin, their manual pages as HTML, both READMEs, the licence, the changelog and the example.
#
#   cd build-windows && cpack -G ZIP   korvadelin-<version>-windows-x86_64.zip

# The manual pages as HTML, made on the build host by mandoc (Debian's package mandoc).
find_program(KORVADELIN_MANDOC mandoc)
set(KORVADELIN_MANUAL_PAGES korvadelin korvadelin-qa korvadelin-aermet)
set(html_pages "")
if(KORVADELIN_MANDOC)
  foreach(page IN LISTS KORVADELIN_MANUAL_PAGES)
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/docs/${page}.1)
    set(html ${CMAKE_CURRENT_BINARY_DIR}/manual/${page}.html)
    add_custom_command(OUTPUT ${html}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/manual
      COMMAND sh -c "\"$1\" -Thtml -Oman=%N.html \"$2\" >\"$3\"" sh ${KORVADELIN_MANDOC} ${source} ${html}
      DEPENDS ${source}
      COMMENT "Writing the manual page ${page}.1 as HTML"
      VERBATIM)
    list(APPEND html_pages ${html})
  endforeach()
  add_custom_target(manual_html ALL DEPENDS ${html_pages})
  install(FILES ${html_pages} DESTINATION manual)
else()
  message(WARNING "mandoc not found: the Windows package is made without the HTML manual pages")
endif()

# The three programs in bin, korvadelin-qa from its own directory (src/qa).
install(TARGETS korvadelin korvadelin-aermet RUNTIME DESTINATION bin)
install(FILES README.md README.zh-TW.md CHANGELOG.md LICENSE DESTINATION .)
install(FILES docs/formats.md docs/qa.md docs/windows.md DESTINATION docs)
install(FILES docs/images/qa-report.png docs/images/aermet-report.png DESTINATION docs/images)
install(FILES examples/surface.txt examples/upperair.txt DESTINATION examples)
install(FILES examples/expected/surface.out examples/expected/upperair.out
        DESTINATION examples/expected)

set(CPACK_PACKAGE_NAME korvadelin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "korvadelin project")
set(CPACK_PACKAGE_FILE_NAME korvadelin-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_GENERATOR ZIP)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
include(CPack)
