#!/usr/bin/env bash
# Builds the libraries the engine links, for the browser, with Debian's emscripten from Debian's own
# source packages (apt-get source), into build/web-deps/prefix. Emscripten's "ports" fetch their
# sources from elsewhere, so none are used. A library already built (its stamp file is there) is
# skipped, so a second run costs nothing.
#
# What each library is built with (only what the game uses):
#   zlib       all of it (the .ccz textures and the TMX layers inflate with it)
#   libdeflate decompression and compression, no CPU-specific paths (wasm has none)
#   zstd       the library only (no programs, no legacy formats, no multithreading)
#   pugixml    all of it
#   sqlite3    the amalgamation, single-threaded, no extensions loaded at run time, no WAL (the
#              browser file system has no shared memory; a rollback journal keeps commits whole)
#   freetype   no bzip2/png/harfbuzz/brotli (our fonts are plain TrueType); its gzip reader
#              uses the zlib above rather than its own copy
#   SDL2       video (emscripten/WebGL), audio (Web Audio), events, joystick (browser gamepads);
#              no threads, no shared library
#   SDL2_image PNG and JPEG through its bundled stb_image (and PNG/JPEG saving for screenshots)
#   SDL2_mixer WAV and MP3 (dr_mp3) only: the game's sounds are .wav and its music .mp3
#   SDL2_ttf   FreeType only (no HarfBuzz)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
deps="${IRONLEAP_WEB_DEPS_DIR:-$here/build/web-deps}"
src="$deps/src"
prefix="$deps/prefix"
jobs="${IRONLEAP_WEB_JOBS:-4}"
export NODE_PATH=/usr/share/nodejs
export EM_CACHE="${EM_CACHE:-$deps/emcache}"
mkdir -p "$deps/cmake" "$src" "$prefix/lib" "$prefix/include" "$deps/stamps" "$EM_CACHE"

# The system libraries emscripten builds on first use go to our cache, not into /usr/share.
if [ ! -e "$EM_CACHE/sysroot" ] && [ -d /usr/share/emscripten/cache/sysroot ]; then
    cp -a /usr/share/emscripten/cache/. "$EM_CACHE/"
fi

CFLAGS_WEB=(-O2)

# apt-get source needs deb-src entries for the suites the machine already uses.
ensure_deb_src() {
    if grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then return; fi
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "web-deps: adding deb-src entries for the Debian suites in use"
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] || continue
        sed -n 's/^Types: deb$/Types: deb-src/p; /^Types:/!p' "$f" | $sudo tee "${f%.sources}-src.sources" >/dev/null
    done
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $sudo tee /etc/apt/sources.list.d/ironleap-src.list >/dev/null
    fi
    $sudo apt-get update -qq
}

# fetch <debian source package> <directory glob>: unpacks the source once, prints its directory.
fetch() {
    local pkg="$1" glob="$2" dir
    dir=$(ls -d "$src"/$glob 2>/dev/null | head -1 || true)
    if [ -z "$dir" ]; then
        ensure_deb_src
        (cd "$src" && apt-get source -qq "$pkg" >/dev/null 2>"$src/$pkg.log") || {
            echo "web-deps: apt-get source $pkg failed (see $src/$pkg.log)" >&2
            exit 1
        }
        dir=$(ls -d "$src"/$glob | head -1)
    fi
    echo "$dir"
}

done_already() { [ -e "$deps/stamps/$1" ]; }
mark_done() { touch "$deps/stamps/$1"; echo "web-deps: $1 built"; }

# compile_lib <name> <output lib> <flags...> -- <sources...>: emcc each file (in parallel), then emar.
compile_lib() {
    local name="$1" out="$2"
    shift 2
    local flags=()
    while [ "$1" != "--" ]; do flags+=("$1"); shift; done
    shift
    local obj="$deps/obj/$name"
    rm -rf "$obj"
    mkdir -p "$obj"
    # The flags go through a response file, one per line, so that xargs hands each job only its pair.
    printf '%s\n' "${CFLAGS_WEB[@]}" ${flags[@]+"${flags[@]}"} >"$obj/flags.rsp"
    local i=0 f
    for f in "$@"; do
        i=$((i + 1))
        echo "$f $obj/$i.o"
    done | RSP="$obj/flags.rsp" xargs -P "$jobs" -n 2 sh -c 'emcc @"$RSP" -c "$0" -o "$1"'
    rm -f "$prefix/lib/$out"
    emar rcs "$prefix/lib/$out" "$obj"/*.o
}

build_zlib() {
    done_already zlib && return
    local d
    d=$(fetch zlib 'zlib-*')
    compile_lib zlib libz.a -DHAVE_UNISTD_H -DHAVE_STDARG_H -- "$d"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
    cp "$d/zlib.h" "$d/zconf.h" "$prefix/include/"
    mark_done zlib
}

build_libdeflate() {
    done_already libdeflate && return
    local d
    d=$(fetch libdeflate 'libdeflate-*')
    compile_lib libdeflate libdeflate.a -I"$d" -- "$d"/lib/*.c
    cp "$d/libdeflate.h" "$prefix/include/"
    mark_done libdeflate
}

build_zstd() {
    done_already zstd && return
    local d
    d=$(fetch libzstd 'libzstd-*')
    compile_lib zstd libzstd.a -DZSTD_DISABLE_ASM -DZSTD_LEGACY_SUPPORT=0 -DZSTD_MULTITHREAD=0 -- \
        "$d"/lib/common/*.c "$d"/lib/decompress/*.c "$d"/lib/compress/*.c
    cp "$d/lib/zstd.h" "$d/lib/zstd_errors.h" "$d/lib/zdict.h" "$prefix/include/"
    mark_done zstd
}

build_pugixml() {
    done_already pugixml && return
    local d
    d=$(fetch pugixml 'pugixml-*')
    compile_lib pugixml libpugixml.a -- "$d/src/pugixml.cpp"
    cp "$d/src/pugixml.hpp" "$d/src/pugiconfig.hpp" "$prefix/include/"
    mark_done pugixml
}

build_sqlite() {
    done_already sqlite3 && return
    local d
    d=$(fetch sqlite3 'sqlite3-*')
    # Debian ships the full source tree; its amalgamation is generated with the native tools.
    if [ ! -e "$deps/sqlite-amalgamation/sqlite3.c" ]; then
        mkdir -p "$deps/sqlite-amalgamation"
        (cd "$deps/sqlite-amalgamation" && "$d/configure" --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null)
    fi
    compile_lib sqlite3 libsqlite3.a -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL -DSQLITE_DEFAULT_MEMSTATUS=0 -- \
        "$deps/sqlite-amalgamation/sqlite3.c"
    cp "$deps/sqlite-amalgamation/sqlite3.h" "$prefix/include/"
    mark_done sqlite3
}

build_freetype() {
    done_already freetype && return
    local d b="$deps/cmake/freetype"
    d=$(fetch freetype 'freetype-*/')
    d="${d%/}"
    rm -rf "$b"
    emcmake cmake -S "$d" -B "$b" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
        -DZLIB_INCLUDE_DIR="$prefix/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >"$b.log" 2>&1 || { cat "$b.log"; exit 1; }
    cmake --build "$b" -j "$jobs" >>"$b.log" 2>&1 && cmake --install "$b" >>"$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
    mark_done freetype
}

build_sdl2() {
    done_already sdl2 && return
    local d b="$deps/cmake/sdl2"
    d=$(fetch libsdl2 'libsdl2-2*')
    rm -rf "$b"
    emcmake cmake -S "$d" -B "$b" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF >"$b.log" 2>&1 || { cat "$b.log"; exit 1; }
    cmake --build "$b" -j "$jobs" >>"$b.log" 2>&1 && cmake --install "$b" >>"$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
    mark_done sdl2
}

build_sdl2_image() {
    done_already sdl2_image && return
    local d
    d=$(fetch libsdl2-image 'libsdl2-image-*')
    compile_lib sdl2_image libSDL2_image.a -I"$prefix/include/SDL2" -DUSE_STBIMAGE -DLOAD_PNG -DLOAD_JPG \
        -DSDL_IMAGE_SAVE_PNG=1 -DSDL_IMAGE_SAVE_JPG=1 -- "$d"/IMG.c "$d"/IMG_stb.c "$d"/IMG_png.c "$d"/IMG_jpg.c \
        "$d"/IMG_{bmp,gif,lbm,pcx,pnm,qoi,svg,tga,tif,webp,xcf,xpm,xv,xxx,avif,jxl,WIC}.c
    cp "$d/SDL_image.h" "$prefix/include/SDL2/"
    mark_done sdl2_image
}

build_sdl2_mixer() {
    done_already sdl2_mixer && return
    local d
    d=$(fetch libsdl2-mixer 'libsdl2-mixer-*')
    compile_lib sdl2_mixer libSDL2_mixer.a -I"$prefix/include/SDL2" -I"$d/include" -I"$d/src" -I"$d/src/codecs" \
        -DMUSIC_WAV -DMUSIC_MP3_DRMP3 -- \
        "$d"/src/{effect_position,effect_stereoreverse,effects_internal,mixer,music,utils}.c \
        "$d"/src/codecs/{load_aiff,load_voc,mp3utils,music_drmp3,music_wav}.c
    cp "$d/include/SDL_mixer.h" "$prefix/include/SDL2/"
    mark_done sdl2_mixer
}

build_sdl2_ttf() {
    done_already sdl2_ttf && return
    local d
    d=$(fetch libsdl2-ttf 'libsdl2-ttf-*')
    compile_lib sdl2_ttf libSDL2_ttf.a -I"$prefix/include/SDL2" -I"$prefix/include/freetype2" -DTTF_USE_HARFBUZZ=0 -- "$d/SDL_ttf.c"
    cp "$d/SDL_ttf.h" "$prefix/include/SDL2/"
    mark_done sdl2_ttf
}

build_zlib
build_libdeflate
build_zstd
build_pugixml
build_sqlite
build_freetype
build_sdl2
build_sdl2_image
build_sdl2_mixer
build_sdl2_ttf
echo "web-deps: all libraries in $prefix"
