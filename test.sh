#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a plain build, once under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the Qt-free tests under ThreadSanitizer;
# then the Qt-free part built for Windows and tested under wine, and a short, fixed run of every
# fuzz target over its seeds.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

run_suite() {
    local dir=$1
    shift
    scripts/build.sh "$dir" "$@"
    ctest --test-dir "$dir" --output-on-failure --timeout 600
}

run_suite build
ASAN_OPTIONS=detect_stack_use_after_return=1 UBSAN_OPTIONS=print_stacktrace=1 \
    run_suite build-asan -DZR5_SANITIZE=address,undefined
TSAN_OPTIONS=halt_on_error=1 run_suite build-tsan -DZR5_SANITIZE=thread -DZR5_WITH_UI=OFF
scripts/build-windows.sh build-windows >/dev/null
scripts/wine-tests.sh build-windows build
scripts/fuzz.sh check
