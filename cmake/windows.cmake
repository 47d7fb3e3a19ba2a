# The Windows build of the game (cross-compiled, see cmake/mingw-w64-x86_64.cmake): Allegro,
# its loadpng addon and libpng come as static libraries from ZIXA_WINDOWS_DEPS, zlib from
# the MinGW packages. The program is linked static, so that it needs only Windows' own DLLs.
# The same target names as the Linux build's, so that the libraries link alike everywhere.
if(NOT ZIXA_WINDOWS_DEPS)
  message(FATAL_ERROR "the Windows build needs -DZIXA_WINDOWS_DEPS=FOLDER (see tools/windows/build_deps.sh)")
endif()

find_library(ZIXA_ALLEG_LIB NAMES alleg REQUIRED)
find_library(ZIXA_LOADPNG_LIB NAMES loadpng REQUIRED)
find_library(ZIXA_PNG_LIB NAMES png16 REQUIRED)
find_library(ZIXA_Z_LIB NAMES libz.a REQUIRED)
find_path(ZIXA_ALLEGRO_INCLUDE allegro.h REQUIRED)

add_library(PkgConfig::ALLEGRO INTERFACE IMPORTED)
target_include_directories(PkgConfig::ALLEGRO INTERFACE ${ZIXA_ALLEGRO_INCLUDE})
target_compile_definitions(PkgConfig::ALLEGRO INTERFACE ALLEGRO_STATICLINK)
target_link_libraries(PkgConfig::ALLEGRO INTERFACE ${ZIXA_ALLEG_LIB}
                      kernel32 user32 gdi32 comdlg32 ole32 dinput ddraw dxguid winmm dsound)
add_library(ZLIB::ZLIB INTERFACE IMPORTED)
target_link_libraries(ZLIB::ZLIB INTERFACE ${ZIXA_Z_LIB})
add_library(PkgConfig::LOADPNG INTERFACE IMPORTED)
target_link_libraries(PkgConfig::LOADPNG INTERFACE ${ZIXA_LOADPNG_LIB} ${ZIXA_PNG_LIB} ZLIB::ZLIB PkgConfig::ALLEGRO)
# Windows has no X11: the display's Windows side uses Allegro's own DirectX drivers.
add_library(X11::X11 INTERFACE IMPORTED)

# A Windows program (no console window), linked with its C and C++ runtimes, stripped, and
# without the link's time in its header (TimeDateStamp 0), so that the same sources give the
# same program.
add_link_options(-static -static-libgcc -static-libstdc++ -mwindows -s -Wl,--no-insert-timestamp)

# The program's icon, made from the forge's icons by tools/windows/build.sh: Allegro gives
# its windows the icon resource named allegro_icon, and Explorer shows the first one.
set(ZIXA_WINDOWS_ICON "" CACHE FILEPATH "the program's icon (.ico)")
if(NOT EXISTS "${ZIXA_WINDOWS_ICON}")
  message(FATAL_ERROR "the Windows build needs -DZIXA_WINDOWS_ICON=FILE.ico")
endif()
enable_language(RC)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/zixa.rc CONTENT "allegro_icon ICON \"${ZIXA_WINDOWS_ICON}\"\n")
set(ZIXA_WINDOWS_RESOURCES ${CMAKE_BINARY_DIR}/zixa.rc)
