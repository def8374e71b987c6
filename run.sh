#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor. Without a display it starts the
# editor on a virtual X display, saves a screenshot of it and says where.
#
# Unless ZR5_COM1 names a device already, COM1 is connected to a virtual panel for as long as
# the editor runs, so that "載入" works without the hardware.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh build

editor=build/src/app/zr5-editor
panel=build/tools/virtual_panel/zr5-virtual-panel

panel_pid=
stop_panel() {
    if [ -n "$panel_pid" ]; then
        kill "$panel_pid" 2>/dev/null || true
        wait "$panel_pid" 2>/dev/null || true
    fi
}
trap stop_panel EXIT

if [ -z "${ZR5_COM1:-}" ]; then
    # The panel prints the path of its terminal on its first line.
    #
    # It answers 250 ms after each frame rather than its usual 50. The editor pauses 30 ms after
    # sending a key block and counts an answer only from the end of that pause until 1,000 ms
    # later; an answer that comes before the editor's thread is back from its pause is lost,
    # and on a busy desktop that thread can be well over 100 ms late. 250 ms keeps the answer
    # 220 ms clear of the start of that window and nearly 800 ms clear of its end, so a good
    # download stays good; it takes about 18 s instead of 5.
    coproc PANEL { exec "$panel" --delay 250; }
    panel_pid=$PANEL_PID
    if ! read -r -t 10 device <&"${PANEL[0]}" || [ -z "$device" ]; then
        echo "The virtual panel did not start; set ZR5_COM1 to a serial device instead." >&2
        exit 1
    fi
    export ZR5_COM1=$device
    echo "COM1 is a virtual panel at $ZR5_COM1"
fi

if [ -n "${DISPLAY:-}" ]; then
    "$editor"
    exit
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
