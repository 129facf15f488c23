# The libraries of a browser build: static archives that scripts/web-deps.sh built with emscripten
# from Debian's sources into IRONLEAP_WEB_DEPS. They get the target names the desktop build finds
# through find_package and pkg-config, so the engine's link line is the same for both.
set(IRONLEAP_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Where scripts/web-deps.sh installed the browser libraries")
if(NOT EXISTS "${IRONLEAP_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "no browser libraries in ${IRONLEAP_WEB_DEPS}: run scripts/web-deps.sh first (./play web does)")
endif()

function(ironleap_web_lib target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${IRONLEAP_WEB_DEPS}/lib/${file}")
  target_include_directories(${target} INTERFACE "${IRONLEAP_WEB_DEPS}/include" ${ARGN})
endfunction()

ironleap_web_lib(SDL2::SDL2 libSDL2.a "${IRONLEAP_WEB_DEPS}/include/SDL2")
ironleap_web_lib(SDL2_image::SDL2_image libSDL2_image.a)
ironleap_web_lib(SDL2_mixer::SDL2_mixer libSDL2_mixer.a)
ironleap_web_lib(freetype libfreetype.a "${IRONLEAP_WEB_DEPS}/include/freetype2")
ironleap_web_lib(SDL2_ttf::SDL2_ttf libSDL2_ttf.a)
ironleap_web_lib(SQLite::SQLite3 libsqlite3.a)
ironleap_web_lib(ZLIB::ZLIB libz.a)
ironleap_web_lib(pugixml::pugixml libpugixml.a)
ironleap_web_lib(PkgConfig::ZSTD libzstd.a)
ironleap_web_lib(PkgConfig::DEFLATE libdeflate.a)
target_link_libraries(SDL2_image::SDL2_image INTERFACE SDL2::SDL2)
target_link_libraries(SDL2_mixer::SDL2_mixer INTERFACE SDL2::SDL2)
target_link_libraries(SDL2_ttf::SDL2_ttf INTERFACE SDL2::SDL2 freetype)
# WebGL 1 is OpenGL ES 2 and emscripten provides it; there are no threads and no EGL to link.
foreach(t PkgConfig::GLES2 PkgConfig::EGL Threads::Threads)
  add_library(${t} INTERFACE IMPORTED GLOBAL)
endforeach()

# Floating-point std::from_chars for the browser's standard library (see compat/FromChars.h).
add_library(ironleap_web_compat STATIC ${CMAKE_CURRENT_LIST_DIR}/compat/FromChars.cpp)
add_compile_options("SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/compat/FromChars.h")
link_libraries(ironleap_web_compat)

# emscripten's clang warns of two things the desktop compiler (gcc) does not check and the code
# has many of (a member hiding an overloaded virtual, `override` on some members but not all);
# they are left to the desktop build's rules rather than failing this one.
list(APPEND IRONLEAP_WARNINGS -Wno-overloaded-virtual -Wno-inconsistent-missing-override)
