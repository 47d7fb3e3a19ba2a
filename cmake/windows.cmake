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

# The program's resources (dist/windows/zixa.rc.in): the icon, made from the forge's icons by
# tools/windows/build.sh, the manifest (dist/windows/zixa.exe.manifest.in) and the version
# information, from project() and LICENSE. Called once the project's names are set.
set(ZIXA_WINDOWS_ICON "" CACHE FILEPATH "the program's icon (.ico)")
if(NOT EXISTS "${ZIXA_WINDOWS_ICON}")
  message(FATAL_ERROR "the Windows build needs -DZIXA_WINDOWS_ICON=FILE.ico")
endif()
enable_language(RC)
function(zixa_windows_resources target)
  # Windows numbers a version with four parts.
  set(ZIXA_VERSION_QUAD "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
  string(REPLACE "." "," ZIXA_VERSION_COMMAS "${ZIXA_VERSION_QUAD}")
  set(ZIXA_DESCRIPTION "${PROJECT_DESCRIPTION}")
  # The licence's name is LICENSE's first line, the copyright its own line.
  file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE ZIXA_LICENCE LIMIT_COUNT 1)
  file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE ZIXA_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
  set(ZIXA_WINDOWS_MANIFEST ${CMAKE_BINARY_DIR}/zixa.exe.manifest)
  configure_file(${CMAKE_SOURCE_DIR}/dist/windows/zixa.exe.manifest.in ${ZIXA_WINDOWS_MANIFEST} @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/dist/windows/zixa.rc.in ${CMAKE_BINARY_DIR}/zixa.rc @ONLY)
  set_source_files_properties(${CMAKE_BINARY_DIR}/zixa.rc PROPERTIES OBJECT_DEPENDS
                              "${ZIXA_WINDOWS_MANIFEST};${ZIXA_WINDOWS_ICON}")
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/zixa.rc)
endfunction()
