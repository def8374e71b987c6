#!/usr/bin/env bash
# build-windows.sh DIR [cmake options...]: cross-builds for 64-bit Windows into DIR what needs no
# Qt: the core, the serial driver's Win32 side, their tests and the command-line tool
# (DIR/tools/zr5/zr5.exe), all static. Installs the compilers first when they are missing.
# Tests run under wine: scripts/wine-tests.sh DIR.
set -euo pipefail
dir=$1
shift
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/install-deps.sh"
source "$top/scripts/compiler-cache.sh"

# nlohmann's JSON and CLI11 are headers only; the cross build sees those headers and nothing else
# of /usr.
deps="$top/$dir/deps"
mkdir -p "$deps/include" "$deps/share/cmake"
ln -sfn /usr/include/nlohmann "$deps/include/nlohmann"
ln -sfn /usr/share/cmake/nlohmann_json "$deps/share/cmake/nlohmann_json"
ln -sfn /usr/include/CLI "$deps/include/CLI"
ln -sfn /usr/share/cmake/CLI11 "$deps/share/cmake/CLI11"

cmake -S "$top" -B "$top/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" \
    -DZR5_WITH_UI=OFF -DZR5_GTEST_SOURCE=/usr/src/googletest \
    -Dnlohmann_json_DIR="$deps/share/cmake/nlohmann_json" -DCLI11_DIR="$deps/share/cmake/CLI11" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$top/scripts/wine-run.sh" "${cache_options[@]}" "$@" >/dev/null
cmake --build "$top/$dir"
echo "$top/$dir/tools/zr5/zr5.exe"
