# Cross-builds for 64-bit Windows with Debian's mingw-w64, posix thread model (std::thread and
# std::mutex need it), and runs what it builds under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KOBRANA_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KOBRANA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KOBRANA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KOBRANA_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KOBRANA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One .exe each, without libstdc++, libgcc or winpthread DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Each program runs under Wine in a prefix of the build folder's own.
get_filename_component(KOBRANA_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${KOBRANA_SOURCE_ROOT}/scripts/wine-run.sh ${CMAKE_BINARY_DIR}/wine-prefix)
