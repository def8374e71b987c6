#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor. Without a display it starts the
# editor on a virtual X display, saves a screenshot of it and says where.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh build

editor=build/src/app/zr5-editor

if [ -n "${DISPLAY:-}" ]; then
    exec "$editor"
fi

mkdir -p screenshots
shot="$PWD/screenshots/zr5-editor.png"
xvfb-run --auto-servernum --server-args="-screen 0 1280x900x24" bash -c '
    "$1" & pid=$!
    sleep 3
    import -window root "$2"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
' _ "$editor" "$shot"
echo "No display: the editor ran on a virtual display; screenshot saved to $shot"
