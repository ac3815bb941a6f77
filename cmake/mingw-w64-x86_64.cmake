# SPDX-License-Identifier: Apache-2.0
#
# Cross build for 64-bit Windows with Debian's MinGW-w64 compilers (g++-mingw-w64-x86-64).
# The programs link statically, so that each .exe runs with the system's DLLs alone; the test
# programs run under Wine through CTest's cross-compiling emulator.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(korvadelin_mingw x86_64-w64-mingw32)
# The POSIX thread model: its C++ library has std::thread, which the test support uses for its
# timeouts, and winpthreads links statically like the rest.
find_program(CMAKE_CXX_COMPILER NAMES ${korvadelin_mingw}-g++-posix ${korvadelin_mingw}-g++ REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${korvadelin_mingw}-gcc-posix ${korvadelin_mingw}-gcc)
find_program(CMAKE_Fortran_COMPILER NAMES ${korvadelin_mingw}-gfortran-posix ${korvadelin_mingw}-gfortran)
find_program(CMAKE_RC_COMPILER NAMES ${korvadelin_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${korvadelin_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No DLL of the compiler's beside the programs: libstdc++, libgcc and winpthreads go into each .exe,
# stripped of its symbols.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -s")

find_program(KORVADELIN_WINE NAMES wine64 wine HINTS /usr/lib/wine)
if(KORVADELIN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KORVADELIN_WINE})
endif()
