#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, FreeType, SDL2_ttf, SDL2_mixer with
# WAV only, SQLite, fmt, nlohmann-json) for wasm with Debian's emscripten, from
# Debian's source packages. Everything lands in the cache folder, outside the clone,
# so that later builds and CI runs reuse it:
#   ${KOVRA_WEB_CACHE:-$HOME/.cache/kovra-web}/
#     apt/      a private apt configuration holding only deb-src lists
#     src/      the unpacked source packages
#     build/    one build folder per library
#     prefix/   the installed libraries, headers and CMake/pkg-config files
# A library whose stamp (prefix/stamps/NAME) exists is not built again.
set -euo pipefail

cache=${KOVRA_WEB_CACHE:-$HOME/.cache/kovra-web}
prefix=$cache/prefix
jobs=${KOVRA_WEB_JOBS:-$(nproc)}
# Debian's emscripten needs its JavaScript modules (acorn) from Debian's node folder.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

mkdir -p "$cache/src" "$cache/build" "$prefix/stamps"

# An apt configuration of our own: the system's Debian mirrors as deb-src lists, its
# own state and archive folders, so that the system's apt setup is left as it is.
apt_in_cache() {
  apt-get -o Dir::Etc::SourceList="$cache/apt/sources.list" \
    -o Dir::Etc::SourceParts="$cache/apt/sources.list.d" \
    -o Dir::State="$cache/apt/state" -o Dir::Cache="$cache/apt/cache" \
    -o Debug::NoLocking=1 "$@"
}

write_source_lists() {
  mkdir -p "$cache/apt/sources.list.d" "$cache/apt/state/lists/partial" \
    "$cache/apt/cache/archives/partial"
  : >"$cache/apt/sources.list"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >>"$cache/apt/sources.list"
  fi
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    sed 's/^Types: deb$/Types: deb-src/' "$file" >"$cache/apt/sources.list.d/$(basename "$file")"
  done
  for file in /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    sed -n 's/^deb \(.*\)/deb-src \1/p' "$file" >>"$cache/apt/sources.list"
  done
}

# Unpacks Debian's source package PACKAGE into src/ once; prints its folder.
fetch_source() {
  local package=$1
  local found
  found=$(find "$cache/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -1)
  if [ -z "$found" ]; then
    if [ ! -f "$cache/apt/updated" ]; then
      write_source_lists
      apt_in_cache update -q >&2
      touch "$cache/apt/updated"
    fi
    (cd "$cache/src" && apt_in_cache source -q "$package" >&2)
    found=$(find "$cache/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -1)
  fi
  echo "$found"
}

built() { [ -f "$prefix/stamps/$1" ]; }
mark_built() { touch "$prefix/stamps/$1"; }

# Configures, builds and installs the CMake project in SOURCE as library NAME.
cmake_library() {
  local name=$1 source=$2
  shift 2
  rm -rf "$cache/build/$name"
  emcmake cmake -S "$source" -B "$cache/build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  cmake --build "$cache/build/$name" -j "$jobs" >/dev/null
  cmake --install "$cache/build/$name" >/dev/null
  mark_built "$name"
  echo "web libraries: $name built" >&2
}

build_sdl2() {
  built sdl2 && return 0
  cmake_library sdl2 "$(fetch_source libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF
}

build_freetype() {
  built freetype && return 0
  cmake_library freetype "$(fetch_source freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_sdl2_ttf() {
  built sdl2_ttf && return 0
  cmake_library sdl2_ttf "$(fetch_source libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}

build_sdl2_mixer() {
  built sdl2_mixer && return 0
  # The game's sounds are synthesised: WAV is the only format it needs.
  cmake_library sdl2_mixer "$(fetch_source libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON
}

build_fmt() {
  built fmt && return 0
  cmake_library fmt "$(fetch_source fmtlib)" -DCMAKE_CXX_FLAGS=-fexceptions -DFMT_TEST=OFF -DFMT_DOC=OFF -DFMT_INSTALL=ON
}

build_json() {
  built json && return 0
  cmake_library json "$(fetch_source nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON
}

# SQLite as one amalgamation file, without its locking for threads: the page has one thread.
build_sqlite() {
  built sqlite && return 0
  local source build=$cache/build/sqlite
  source=$(fetch_source sqlite3)
  rm -rf "$build" && mkdir -p "$build"
  if [ -f "$source/sqlite3.c" ]; then
    cp "$source/sqlite3.c" "$source/sqlite3.h" "$build/"
  else
    # The full source tree: its own build writes the amalgamation with the host compiler.
    (cd "$build" && "$source/configure" --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
  fi
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$build/sqlite3.c" \
    -o "$build/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$build/sqlite3.o"
  mkdir -p "$prefix/include"
  cp "$build/sqlite3.h" "$prefix/include/"
  mark_built sqlite
  echo "web libraries: sqlite built" >&2
}

mkdir -p "$prefix/lib" "$prefix/include"
build_sdl2
build_freetype
build_sdl2_ttf
build_sdl2_mixer
build_fmt
build_json
build_sqlite
echo "web libraries ready in $prefix"
