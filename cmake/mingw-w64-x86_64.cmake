# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (package
# g++-mingw-w64-x86-64-posix). The posix flavour: its C++ library has
# std::thread and its threads (winpthreads) link in statically.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ORDALINT_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ORDALINT_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORDALINT_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ORDALINT_MINGW}-windres)
# Libraries and headers from the Windows tree only; programs from the system.
set(CMAKE_FIND_ROOT_PATH /usr/${ORDALINT_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
