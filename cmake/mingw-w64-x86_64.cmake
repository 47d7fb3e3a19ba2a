# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads flavour).
# ZIXA_WINDOWS_DEPS names the folder where the Windows builds of Allegro and libpng are
# installed; it is searched together with the MinGW runtime's own folder.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZIXA_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZIXA_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZIXA_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ZIXA_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZIXA_MINGW})
if(ZIXA_WINDOWS_DEPS)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${ZIXA_WINDOWS_DEPS})
endif()
# Tools of the build machine, libraries and headers of the target only.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Passed on to the try_compile projects of the libraries' own builds.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZIXA_WINDOWS_DEPS)
