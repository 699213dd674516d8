# Cross-building the Windows programs (64-bit) on Debian or Ubuntu with
# MinGW-w64 (packages g++-mingw-w64-x86-64 and, to run them, wine):
#
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# The compilers and the resource compiler are the x86_64-w64-mingw32-
# ones on PATH; libraries and headers are looked for only under the
# MinGW-w64 root, programs (tools run at build time) only on the build
# machine. With Wine installed, ctest runs the .exe files through it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CALCAIXA_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${CALCAIXA_MINGW_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${CALCAIXA_MINGW_TRIPLET}-g++)
set(CMAKE_RC_COMPILER ${CALCAIXA_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${CALCAIXA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest (and gtest_discover_tests) run the .exe files through Wine.
find_program(CALCAIXA_WINE wine)
if(CALCAIXA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CALCAIXA_WINE})
endif()
