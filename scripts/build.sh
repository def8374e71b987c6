#!/usr/bin/env bash
# build.sh DIR [cmake options...]: configures (once) and builds the tree into DIR.
set -euo pipefail
dir=$1
shift
top="$(cd "$(dirname "$0")/.." && pwd)"
source "$top/scripts/compiler-cache.sh"
cmake -S "$top" -B "$top/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${cache_options[@]}" "$@" >/dev/null
cmake --build "$top/$dir"
