# Sourced by the build scripts after they set $top. When ccache is installed (it is never
# required) every compiler call goes through it; the base folder and the unhashed working folder
# let clones in other folders share one cache, so a fresh clone rebuilds what changed only.
cache_options=()
if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR="$top" CCACHE_NOHASHDIR=1
    # Without these ccache refuses to cache a file compiled with a precompiled header.
    export CCACHE_SLOPPINESS=pch_defines,time_macros
    cache_options=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
