# The web page's build of the game (cmake/emscripten.cmake is the toolchain): Allegro, its
# loadpng addon, libpng and zlib as static libraries from ZIXA_WEB_DEPS (tools/web/build_deps.sh),
# under the same target names as the Linux build's. The platform layer takes its web drivers
# (src/platform/web_*.cpp, window_web.cpp) instead of the X11 window code.
if(NOT ZIXA_WEB_DEPS)
  message(FATAL_ERROR "the web build needs -DZIXA_WEB_DEPS=FOLDER (see tools/web/build_deps.sh)")
endif()
set(ZIXA_WEB_LIB ${ZIXA_WEB_DEPS}/lib)
add_library(PkgConfig::ALLEGRO INTERFACE IMPORTED)
target_include_directories(PkgConfig::ALLEGRO INTERFACE ${ZIXA_WEB_DEPS}/include)
target_link_libraries(PkgConfig::ALLEGRO INTERFACE ${ZIXA_WEB_LIB}/liballeg.a)
add_library(ZLIB::ZLIB INTERFACE IMPORTED)
target_link_libraries(ZLIB::ZLIB INTERFACE ${ZIXA_WEB_LIB}/libz.a)
add_library(PkgConfig::LOADPNG INTERFACE IMPORTED)
target_link_libraries(PkgConfig::LOADPNG INTERFACE ${ZIXA_WEB_LIB}/libloadpng.a ${ZIXA_WEB_LIB}/libpng16.a ZLIB::ZLIB
                      PkgConfig::ALLEGRO)
add_library(X11::X11 INTERFACE IMPORTED)

# The page's data: the Linux build's archives, manifests and masks, and the shipped settings.
set(ZIXA_WEB_DATA "" CACHE PATH "the data folder of the Linux build (its forge's archives and masks)")
if(NOT IS_DIRECTORY "${ZIXA_WEB_DATA}")
  message(FATAL_ERROR "the web build needs -DZIXA_WEB_DATA=FOLDER, the data folder of the Linux build")
endif()

# The page's program: zixa.js and zixa.wasm, with the data packed into zixa.data by the file
# packager. The page's files are laid out as an installed game's: the program in /zixa/bin, the
# data and the shipped zixa.cfg in /zixa/share/zixa; the player's files in the player's folder
# under HOME (kept in the browser), and the files a run writes in its working folder /zixa/run.
# ASYNCIFY lets the game's blocking waits (the frame's rest, the pause, a file still on its
# way) sleep while the page runs; only what sleeps is instrumented, and calls through pointers
# are taken not to sleep. The library's rest would reach the sleep through its timer driver's
# pointer: the link sends every call of rest to the page's own (__wrap_rest) instead. The page
# starts main itself (INVOKE_RUN=0), as an asynchronous call whose end it is told. The 16-bit pictures and the statics need 64 MB.
# The sound archive is packed apart (tools/web/build.sh), to come after the first frame.
set(ZIXA_WEB_DATA_FILES zixa.dat zixa.dat.manifest mask0 mask1 mask2 mask3 mask4 mask5
                        mask6 mask7 mask8 mask9)
set(ZIXA_WEB_OPT "-O3" CACHE STRING "emcc's optimisation of the page's program")
function(zixa_web_page target)
  set(preload "SHELL:--preload-file ${CMAKE_BINARY_DIR}/zixa.cfg@/zixa/share/zixa/zixa.cfg")
  foreach(f IN LISTS ZIXA_WEB_DATA_FILES)
    list(APPEND preload "SHELL:--preload-file ${ZIXA_WEB_DATA}/${f}@/zixa/share/zixa/${f}")
  endforeach()
  target_link_options(${target} PRIVATE ${ZIXA_WEB_OPT} -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT=1 -Wl,--wrap=rest -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=1
                      -sFORCE_FILESYSTEM=1 -lidbfs.js -sINVOKE_RUN=0 "SHELL:-s EXPORTED_FUNCTIONS=[_main,_malloc]"
                      "SHELL:-s EXPORTED_RUNTIME_METHODS=[FS,ccall,allocateUTF8,addRunDependency,removeRunDependency,FS_createPath,FS_createDataFile,FS_createPreloadedFile]"
                      -sENVIRONMENT=web,node ${preload})
  target_compile_options(zixa_platform PRIVATE ${ZIXA_WEB_OPT})
endfunction()
