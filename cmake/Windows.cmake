# SPDX-License-Identifier: Apache-2.0
#
# What the Windows build takes from the Debian host in place of a Windows installation: CLI11's
# headers (header-only, the same on every system) and GoogleTest built from Debian's sources with
# the cross compiler. Included before the programs' directories, which then find the targets made
# here instead of a host package.

# CLI11: Debian's headers, seen through a folder of their own so that no other host header comes
# into the cross build's include path.
find_path(KORVADELIN_CLI11_HEADERS CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(korvadelin_cli11_include ${CMAKE_BINARY_DIR}/cli11-include)
file(MAKE_DIRECTORY ${korvadelin_cli11_include})
file(CREATE_LINK ${KORVADELIN_CLI11_HEADERS}/CLI ${korvadelin_cli11_include}/CLI SYMBOLIC)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${korvadelin_cli11_include})

if(KORVADELIN_BUILD_TESTS)
  set(KORVADELIN_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
      "GoogleTest's sources, built with the cross compiler for the Windows test programs")
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # Its own build names the targets GTest::gtest and GTest::gtest_main, as the host package does.
  add_subdirectory(${KORVADELIN_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

# The test programs run under Wine with a prefix of the build tree's own, also when CTest lists
# their tests at build time, and without Wine's debug output in their streams.
if(KORVADELIN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix WINEDEBUG=-all
      ${KORVADELIN_WINE})
endif()
