#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a plain build, once under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the Qt-free tests under ThreadSanitizer;
# then the Qt-free part built for Windows and tested under wine, and a short, fixed run of every
# fuzz target over its seeds.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

# Most tests spend their time waiting on pseudo-terminals and timers, not computing, so several
# run at once; their waits leave room for a busy machine.
test_jobs=$(($(nproc) * 2))

# Runs one stage in a subshell and says its wall time and the CPU time its processes used, so a
# slow stage shows whether it computed or waited.
stage() (
    name=$1
    shift
    start=$SECONDS
    "$@"
    echo "test.sh: $name: $((SECONDS - start)) s, CPU (user, system) $(times | tail -n 1)" >&2
)

run_tests() {
    ctest --test-dir "$1" --output-on-failure --timeout 600 --parallel "$test_jobs"
}

# The trees after the plain one build one after another in the background at the lowest
# priority while the tests of the trees before them run: the tests mostly wait, the builds
# compute, and the tests still get the CPU they ask for first. Each built tree's name is written
# to the pipe; the first failure ends the chain.
build_trees() {
    stage "build-asan build" scripts/build.sh build-asan -DZR5_SANITIZE=address,undefined \
        -DZR5_BENCHMARKS=OFF
    echo build-asan >&3
    stage "build-tsan build" scripts/build.sh build-tsan -DZR5_SANITIZE=thread -DZR5_WITH_UI=OFF \
        -DZR5_BENCHMARKS=OFF
    echo build-tsan >&3
    stage "build-windows build" scripts/build-windows.sh build-windows -DZR5_BENCHMARKS=OFF >/dev/null
    echo build-windows >&3
    stage "build-fuzz build" scripts/fuzz.sh build
    echo build-fuzz >&3
}

# Waits until the background chain has built the tree named; shows the chain's log and stops
# when it failed instead.
built() {
    local tree
    if read -r tree <&3 && [ "$tree" = "$1" ]; then
        return 0
    fi
    wait "$chain" || true
    tail -n 100 "$chain_log" >&2
    echo "test.sh: building $1 failed" >&2
    exit 1
}

stage "build build" scripts/build.sh build

work=$(mktemp -d)
chain_log="$work/builds.log"
trap 'kill "$chain" 2>/dev/null || true; rm -rf "$work"' EXIT
mkfifo "$work/built"
nice -n 19 bash -c "$(declare -f stage build_trees); set -euo pipefail; build_trees" \
    3>"$work/built" >"$chain_log" 2>&1 &
chain=$!
exec 3<"$work/built"

stage "build tests" run_tests build
built build-asan
ASAN_OPTIONS=detect_stack_use_after_return=1 UBSAN_OPTIONS=print_stacktrace=1 \
    stage "build-asan tests" run_tests build-asan
built build-tsan
TSAN_OPTIONS=halt_on_error=1 stage "build-tsan tests" run_tests build-tsan
built build-windows
stage "wine tests" scripts/wine-tests.sh build-windows build
built build-fuzz
stage "fuzz runs" scripts/fuzz.sh check
grep '^test.sh:' "$chain_log" >&2
