#!/usr/bin/env bash
# Builds the browser version into build/web/ (its page: build/web/index.html): installs what is
# missing, builds the native program's baked resource tree (the package the page downloads), the
# libraries for the browser (scripts/web-deps.sh, once) and then the game with emscripten.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/setup.sh scripts/web-packages.txt
export NODE_PATH=/usr/share/nodejs
export EM_CACHE="$PWD/build/web-deps/emcache"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"

# The resources come from the native build's generators.
[ -f build/release/build.ninja ] || cmake --preset release >/dev/null
cmake --build build/release --target ironleap ironleap_content

IRONLEAP_WEB_JOBS="$jobs" scripts/web-deps.sh

werror=()
[ "${CI:-}" = true ] && werror=(-DIRONLEAP_WERROR=ON)
if [ ! -f build/web-cmake/build.ninja ]; then
  emcmake cmake -S . -B build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DIRONLEAP_TESTS=OFF \
    -DIRONLEAP_WEB_RES="$PWD/build/release/res" -DIRONLEAP_WEB_OUT="$PWD/build/web" "${werror[@]}" >/dev/null
fi
cmake --build build/web-cmake -j "$jobs"
scripts/web-icons.sh
echo "web: build/web/index.html"
