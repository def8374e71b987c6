#!/usr/bin/env bash
# fuzz.sh build            builds the fuzz targets only
# fuzz.sh check            builds the fuzz targets and runs each a fixed number of times over
#                          its seeds in fuzz/corpus (what test.sh does)
# fuzz.sh TARGET SECONDS   a longer run of one target, e.g. `fuzz.sh open_file 600`; what it
#                          learns is kept in build-fuzz/corpus/TARGET for the next run
# Targets: byte_text, open_file, frame_splitter, big5_codec, json_import, json_export,
# burst_match. A crash or a broken property stops the run with a non-zero exit and leaves the
# input in build-fuzz/findings/.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
dir="$top/build-fuzz"
source "$top/scripts/compiler-cache.sh"

# Fixed run counts keep the check short and doing the same work every time.
declare -A check_runs=(
    [byte_text]=200000
    [open_file]=300
    [frame_splitter]=100000
    [big5_codec]=20000
    [json_import]=10000
    [json_export]=300
    [burst_match]=20000
)

# The JSON targets free a whole parsed configuration each run; AddressSanitizer's default
# quarantine of 256 MB keeps freed blocks until it is full, so their memory climbed with it.
# 16 MB still holds several runs' worth of freed blocks to catch a use after free.
declare -A asan_options=(
    [json_import]=quarantine_size_mb=16
    [json_export]=quarantine_size_mb=16
)

build() {
    cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DZR5_FUZZ=ON -DZR5_SANITIZE=address,undefined -DZR5_BENCHMARKS=OFF \
        "${cache_options[@]}" >/dev/null
    cmake --build "$dir" --target fuzzers
}

run() {
    local target=$1
    shift
    mkdir -p "$dir/findings"
    ASAN_OPTIONS="${asan_options[$target]:-}" UBSAN_OPTIONS=print_stacktrace=1 \
        "$dir/fuzz/${target}_fuzzer" -seed=1 -print_final_stats=1 \
        -artifact_prefix="$dir/findings/${target}-" "$@"
}

if [ $# -eq 1 ] && [ "$1" = build ]; then
    build
    exit 0
fi
if [ $# -eq 1 ] && [ "$1" = check ]; then
    build
    for target in byte_text open_file frame_splitter big5_codec json_import json_export burst_match; do
        # New inputs go to a scratch folder, so the seeds in the tree stay as they are.
        scratch="$(mktemp -d)"
        echo "fuzz: $target, ${check_runs[$target]} runs"
        if ! run "$target" -runs="${check_runs[$target]}" "$scratch" "$top/fuzz/corpus/$target" \
            >"$dir/$target.log" 2>&1; then
            rm -rf "$scratch"
            tail -n 40 "$dir/$target.log"
            echo "fuzz: $target failed; the input is in $dir/findings/" >&2
            exit 1
        fi
        rm -rf "$scratch"
        grep -E '^stat::number_of_executed_units' "$dir/$target.log"
    done
    exit 0
fi

if [ $# -ne 2 ] || [ -z "${check_runs[$1]:-}" ]; then
    sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
fi
build
mkdir -p "$dir/corpus/$1"
run "$1" -max_total_time="$2" "$dir/corpus/$1" "$top/fuzz/corpus/$1"
