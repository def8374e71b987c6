#!/usr/bin/env bash
# wine-run.sh PROGRAM.exe [arguments...]: runs a Windows program under wine in the prefix named by
# ZR5_WINEPREFIX, quietly and without a display.
set -euo pipefail
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
export WINEPREFIX="${ZR5_WINEPREFIX:?set ZR5_WINEPREFIX to the wine prefix}"
export WINEDEBUG=-all DISPLAY=
exec "$wine" "$@"
