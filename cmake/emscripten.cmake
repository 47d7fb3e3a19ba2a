# Building for a web page with Debian's emscripten: its own platform file, with node as the
# emulator that runs what the try-compiles build. emcmake would pass node a flag that
# current node versions refuse, so this file is given to cmake directly. Node's own fetch
# breaks the loader of this emscripten, and node finds emscripten's JavaScript packages
# (acorn) only in Debian's folder.
set(ZIXA_EMSCRIPTEN_ROOT /usr/share/emscripten)
include(${ZIXA_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
find_program(ZIXA_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${ZIXA_NODE};--no-experimental-fetch" CACHE STRING "runs the programs built" FORCE)
set(ENV{NODE_PATH} /usr/share/nodejs)
