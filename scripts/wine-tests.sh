#!/usr/bin/env bash
# wine-tests.sh WINDIR LINUXDIR: runs under wine what the Windows build WINDIR holds (see
# build-windows.sh), next to the Linux build LINUXDIR: every test (the serial driver's against
# serial_peer on two pseudo-terminals mapped to COM1 and COM2), zr5.exe download against the
# Linux virtual panel through COM3, then zr5.exe against the Linux zr5 on the seed files of the
# fuzz targets, output and exit code byte for byte.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
win="$top/$1"
linux="$top/$2"
run="$top/scripts/wine-run.sh"
export ZR5_WINEPREFIX="$win/wineprefix"
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
stop_wine() { WINEPREFIX="$ZR5_WINEPREFIX" "$wineserver" -k 2>/dev/null || true; }

if [ ! -f "$ZR5_WINEPREFIX/system.reg" ]; then
    "$run" wineboot --init >/dev/null 2>&1
fi

# The far side of the driver's tests. Wine makes its COM devices from the Ports key when it
# starts, so it starts again after the key names the pseudo-terminals.
ports="$win/serial_peer.ports"
"$linux/tests/serial/serial_peer" >"$ports" &
peer=$!
trap 'kill $peer 2>/dev/null; stop_wine' EXIT
for _ in $(seq 100); do
    [ "$(wc -l <"$ports")" -ge 2 ] && break
    sleep 0.1
done
while read -r name path; do
    "$run" reg add 'HKLM\Software\Wine\Ports' /v "$name" /d "$path" /f >/dev/null 2>&1
done <"$ports"
# zr5.exe download's COM3: a link that the test of it points at each virtual panel in turn.
com3="$win/com3"
"$run" reg add 'HKLM\Software\Wine\Ports' /v COM3 /d "$com3" /f >/dev/null 2>&1
stop_wine

ctest --test-dir "$win" --output-on-failure --timeout 600
"$linux/tests/tools/zr5/zr5_wine_download_test" "$run" "$win/tools/zr5/zr5.exe" "$com3"

# zr5.exe does what the Linux zr5 does: same standard output, standard error and exit code.
work="$win/zr5-compare"
rm -rf "$work" && mkdir -p "$work"
cp "$top"/fuzz/corpus/open_file/*.zr5 "$top"/fuzz/corpus/json_import/*.json "$work"
cd "$work"
compared=0
differ=0
# Wine's own loader now and then fails an assertion of the C library's as its process ends
# ("Inconsistency detected by ld.so: dl-fini.c"), after zr5.exe has exited; such a run says
# nothing of zr5.exe, so it is run again, twice at the most.
wine_zr5() {
    for _ in 1 2 3; do
        "$run" "$win/tools/zr5/zr5.exe" "$@" >win.out 2>win.err && echo 0 >win.rc || echo $? >win.rc
        grep -q "^Inconsistency detected by ld.so: dl-fini.c" win.err || return 0
    done
}
compare() {
    "$linux/tools/zr5/zr5" "$@" >linux.out 2>linux.err && echo 0 >linux.rc || echo $? >linux.rc
    wine_zr5 "$@"
    compared=$((compared + 1))
    for part in out err rc; do
        if ! cmp -s "linux.$part" "win.$part"; then
            echo "zr5 $*: standard $part differs:"
            diff "linux.$part" "win.$part" | head -5
            differ=$((differ + 1))
        fi
    done
}
first=$(ls ./*.zr5 | head -1)
for file in ./*.zr5 missing.zr5; do
    compare show "$file"
    compare show --json "$file"
    compare show --key 2 "$file"
    compare export "$file"
    compare check "$file"
    compare diff "$first" "$file"
done
for json in ./*.json; do
    rm -f linux.zr5 win.zr5
    compare import "$json" -o imported.zr5
    compared=$((compared + 1))
    "$linux/tools/zr5/zr5" import "$json" -o linux.zr5 2>/dev/null || true
    "$run" "$win/tools/zr5/zr5.exe" import "$json" -o win.zr5 2>/dev/null || true
    if [ -f linux.zr5 ] && ! cmp -s linux.zr5 win.zr5; then
        echo "zr5 import $json: the files differ"
        differ=$((differ + 1))
    fi
done
compare --help
compare frob
echo "zr5.exe against zr5: $compared runs, $differ differences"
[ "$differ" -eq 0 ]
