#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a plain build, once under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the Qt-free tests under ThreadSanitizer;
# then the Qt-free part built for Windows and tested under wine, and a short, fixed run of every
# fuzz target over its seeds.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

# Most tests spend their time waiting on pseudo-terminals and timers, not computing: a whole
# tree's tests used under half a minute of processor time in a run of a minute and a half at
# eight at once on two cores. So several run at once, and their waits leave room for a busy
# machine. On a large machine at most 32 run together, about as many as the suite has run at
# once there without a late answer.
test_jobs=$(($(nproc) * 4 > 32 ? 32 : $(nproc) * 4))

# Runs one stage and says its wall time and the processor time it and its children used, so a
# slow stage shows whether it computed or waited.
stage() {
    local TIMEFORMAT="test.sh: $1: %0R s, processor time %1U s user, %1S s system"
    shift
    time "$@"
}

run_suite() {
    local dir=$1
    shift
    stage "$dir build" scripts/build.sh "$dir" "$@"
    stage "$dir tests" ctest --test-dir "$dir" --output-on-failure --timeout 600 \
        --parallel "$test_jobs"
}

run_suite build
# The benchmarks are run by hand from the plain tree; the other trees leave them out.
ASAN_OPTIONS=detect_stack_use_after_return=1 UBSAN_OPTIONS=print_stacktrace=1 \
    run_suite build-asan -DZR5_SANITIZE=address,undefined -DZR5_BENCHMARKS=OFF
TSAN_OPTIONS=halt_on_error=1 run_suite build-tsan -DZR5_SANITIZE=thread -DZR5_WITH_UI=OFF \
    -DZR5_BENCHMARKS=OFF
stage "build-windows build" scripts/build-windows.sh build-windows -DZR5_BENCHMARKS=OFF >/dev/null
stage "wine tests" scripts/wine-tests.sh build-windows build
stage "fuzz" scripts/fuzz.sh check
