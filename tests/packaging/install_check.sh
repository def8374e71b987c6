#!/usr/bin/env bash
# install_check.sh BUILD_DIR: installs the build into a temporary prefix and checks the tree
# it leaves, validates the desktop entry, the MIME type and the AppStream metadata with the
# desktop's own validators, then builds the Debian package and checks what it holds.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

app_id=io.github.zr5editor.editor
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"

installed=(
    bin/zr5
    bin/zr5-editor
    bin/zr5-virtual-panel
    share/applications/$app_id.desktop
    share/doc/zr5-editor/changelog.gz
    share/doc/zr5-editor/copyright
    share/icons/hicolor/128x128/apps/zr5-editor.png
    share/icons/hicolor/256x256/apps/zr5-editor.png
    share/icons/hicolor/48x48/apps/zr5-editor.png
    share/man/man1/zr5-editor.1.gz
    share/man/man1/zr5-virtual-panel.1.gz
    share/man/man1/zr5.1.gz
    share/metainfo/$app_id.metainfo.xml
    share/mime/packages/zr5-editor.xml
)

echo "== cmake --install into a temporary prefix"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
diff <(printf '%s\n' "${installed[@]}" | LC_ALL=C sort) \
    <(cd "$prefix" && find . -type f -printf '%P\n' | LC_ALL=C sort) ||
    fail "the installed files differ from the list above (< expected, > installed)"
for program in zr5 zr5-editor zr5-virtual-panel; do
    [ -x "$prefix/bin/$program" ] || fail "$program is not executable"
done
for size in 48 128 256; do
    identify -format '%wx%h %m\n' "$prefix/share/icons/hicolor/${size}x${size}/apps/zr5-editor.png" |
        grep -qx "${size}x${size} PNG" || fail "the ${size}x${size} icon is not a PNG of that size"
done
for page in zr5-editor zr5 zr5-virtual-panel; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "manual page $page: $warnings"
done

echo "== the installed editor answers --version and --help without a display"
headless=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
[ "$("${headless[@]}" "$prefix/bin/zr5-editor" --version)" = "zr5-editor $version" ] ||
    fail "zr5-editor --version does not print \"zr5-editor $version\""
"${headless[@]}" "$prefix/bin/zr5-editor" --help | grep -q -- '--service' ||
    fail "zr5-editor --help does not mention --service"
if "${headless[@]}" "$prefix/bin/zr5-editor" --no-such-option 2>/dev/null; then
    fail "zr5-editor accepts an unknown option"
fi

echo "== desktop entry"
desktop=$prefix/share/applications/$app_id.desktop
desktop-file-validate "$desktop"
[ -z "$(desktop-file-validate "$desktop")" ] || fail "desktop-file-validate has remarks"
grep -qx 'Exec=zr5-editor %f' "$desktop" || fail "the desktop entry does not start zr5-editor with a file"
grep -qx 'MimeType=application/x-zr5;' "$desktop" || fail "the desktop entry does not open .zr5 files"

echo "== MIME type"
xmllint --noout "$prefix/share/mime/packages/zr5-editor.xml"
# It says what is wrong with a type but exits 0 all the same; with the prefix among the data
# folders it has nothing else to say.
mime_remarks=$(XDG_DATA_DIRS=$prefix/share update-mime-database "$prefix/share/mime" 2>&1)
[ -z "$mime_remarks" ] || fail "update-mime-database: $mime_remarks"
[ -f "$prefix/share/mime/application/x-zr5.xml" ] || fail "the MIME database has no application/x-zr5"
grep -q '^50:application/x-zr5:\*\.zr5$' "$prefix/share/mime/globs2" ||
    fail "the MIME database does not give *.zr5 to application/x-zr5"

echo "== AppStream metadata"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$app_id.metainfo.xml"
appstreamcli validate-tree --no-net "$prefix"

echo "== Debian package"
cpack --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
deb=$work/package/zr5-editor_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "cpack made no $(basename "$deb")"
dpkg-deb --contents "$deb"
diff <(printf 'usr/%s\n' "${installed[@]}" | LC_ALL=C sort) \
    <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./||; /[^/]$/p' | LC_ALL=C sort) ||
    fail "the package's files differ from the installed ones (< expected, > packaged)"
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for library in libqt6widgets6 libqt6core6 libc6 qt6-qpa-plugins; do
    grep -q "$library" <<<"$depends" || fail "the package does not depend on $library"
done
lintian --fail-on error --info "$deb"
echo "PASS"
