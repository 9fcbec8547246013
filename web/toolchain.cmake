# The browser build: Debian's emscripten, with the wasm libraries that
# web/build_libs.sh put in the cache folder (KOVRA_WEB_CACHE, default
# ~/.cache/kovra-web).
if(DEFINED ENV{KOVRA_WEB_CACHE})
  set(KOVRA_WEB_PREFIX "$ENV{KOVRA_WEB_CACHE}/prefix")
else()
  set(KOVRA_WEB_PREFIX "$ENV{HOME}/.cache/kovra-web/prefix")
endif()
set(KOVRA_EMSCRIPTEN_ROOT "/usr/share/emscripten" CACHE PATH "Where Debian installs emscripten")
include("${KOVRA_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")

# Ours first: emscripten's own sysroot has SDL2 packages that would fetch its ports.
list(PREPEND CMAKE_FIND_ROOT_PATH "${KOVRA_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${KOVRA_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${KOVRA_WEB_PREFIX}/lib/pkgconfig:${KOVRA_WEB_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
# Emscripten's JavaScript tools need Debian's node modules (acorn), at the link too.
set(KOVRA_NODE_PATH "/usr/share/nodejs" CACHE PATH "Where Debian installs node modules")
set(ENV{NODE_PATH} "${KOVRA_NODE_PATH}")
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND}" -E env "NODE_PATH=${KOVRA_NODE_PATH}")
# C++ exceptions are off by default in emscripten; the game's error handling needs
# them. Its libc++ has only the experimental coroutine header (engine/coroutine.h),
# which clang marks as deprecated.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -Wno-deprecated-experimental-coroutine")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
