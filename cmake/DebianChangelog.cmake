# SPDX-License-Identifier: Apache-2.0
#
# Writes the Debian changelog of the package from CHANGELOG.md, compressed as Debian wants it.
#
#   cmake -D CHANGELOG=CHANGELOG.md -D OUTPUT=changelog.Debian.gz -D PACKAGE=korvadelin
#         -D VERSION=0.1.0-1 -D MAINTAINER="name <address>" -P DebianChangelog.cmake
#
# The newest section of CHANGELOG.md ("## Unreleased" or "## 0.1.0") becomes one entry: each of
# its "### Heading" lines a bracketed group, each "- item" a "  * item" folded to 79 columns. The
# entry's date is SOURCE_DATE_EPOCH when it is set (reproducible builds), the build time
# otherwise; gzip -n leaves the name and time out of the compressed file.
cmake_minimum_required(VERSION 3.25)

foreach(variable CHANGELOG OUTPUT PACKAGE VERSION MAINTAINER)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "DebianChangelog.cmake: ${variable} is not set")
  endif()
endforeach()

set(kWidth 79)

# Appends `text` to the entry as lines of at most kWidth columns, the first starting with
# `first_prefix` and the others with `next_prefix`.
function(fold_into out text first_prefix next_prefix)
  string(REGEX REPLACE "[ \t\n]+" ";" words "${text}")
  set(result "${${out}}")
  set(line "${first_prefix}")
  set(fresh TRUE)
  foreach(word IN LISTS words)
    if(word STREQUAL "")
      continue()
    endif()
    string(LENGTH "${line} ${word}" length)
    if(NOT fresh AND length GREATER kWidth)
      string(APPEND result "${line}\n")
      set(line "${next_prefix}${word}")
    elseif(fresh)
      string(APPEND line "${word}")
    else()
      string(APPEND line " ${word}")
    endif()
    set(fresh FALSE)
  endforeach()
  if(NOT fresh)
    string(APPEND result "${line}\n")
  endif()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Semicolons separate CMake list items, so they stand in disguise until the entry is written.
string(ASCII 31 kSemicolon)
file(READ "${CHANGELOG}" text)
string(REPLACE ";" "${kSemicolon}" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
set(body "")
set(item "")
set(in_section FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^## ")
    if(in_section)
      break()  # only the newest section
    endif()
    set(in_section TRUE)
    continue()
  endif()
  if(NOT in_section)
    continue()
  endif()
  if(line MATCHES "^- (.*)$" OR line MATCHES "^### (.*)$" OR line STREQUAL "")
    if(NOT item STREQUAL "")
      fold_into(body "${item}" "  * " "    ")
      set(item "")
    endif()
  endif()
  if(line MATCHES "^- (.*)$")
    set(item "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^### (.*)$")
    if(NOT body STREQUAL "")
      string(APPEND body "\n")
    endif()
    string(APPEND body "  [ ${CMAKE_MATCH_1} ]\n")
  elseif(NOT line STREQUAL "" AND NOT item STREQUAL "")
    string(STRIP "${line}" continued)
    string(APPEND item " ${continued}")
  endif()
endforeach()
if(NOT item STREQUAL "")
  fold_into(body "${item}" "  * " "    ")
endif()
if(body STREQUAL "")
  message(FATAL_ERROR "DebianChangelog.cmake: ${CHANGELOG} has no section with items")
endif()

string(REPLACE "${kSemicolon}" ";" body "${body}")
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
get_filename_component(plain "${OUTPUT}" NAME_WLE)
get_filename_component(directory "${OUTPUT}" DIRECTORY)
file(WRITE "${directory}/${plain}"
     "${PACKAGE} (${VERSION}) unstable; urgency=medium\n\n${body}\n -- ${MAINTAINER}  ${date}\n")
execute_process(COMMAND gzip -9nf "${directory}/${plain}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "DebianChangelog.cmake: gzip failed")
endif()
