#!/usr/bin/env bash
# What a desktop install puts in place, checked the way distributions check it: the launcher
# entry and the metadata pass their validators, the icon is there at every size, and the
# Debian package names the libraries it needs.  Usage: check_install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
prefix=$(mktemp -d)
packages=$(mktemp -d)
trap 'rm -rf "$prefix" "$packages"' EXIT
app_id=net.brindlecove.snipwell

fail() { echo "FAILED: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
[ -x "$prefix/bin/snipwell" ] || fail "no executable under bin/"
"$prefix/bin/snipwell" --version | grep -q "^snipwell " || fail "the installed executable does not run"
desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop entry"
grep -q "^StartupWMClass=Snipwell$" "$prefix/share/applications/$app_id.desktop" || fail "StartupWMClass"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "AppStream metadata"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "scalable icon"
for size in 16 22 24 32 48 64 128 256; do
    file "$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png" | grep -q "$size x $size" ||
        fail "icon at $size pixels"
done

(cd "$build" && cpack -G DEB -B "$packages" >/dev/null) || fail "cpack"
deb=$(ls "$packages"/*.deb)
info=$(dpkg-deb --info "$deb")
depends=$(echo "$info" | sed -n 's/^ Depends: //p')
echo "Depends: $depends"
for library in libqt6widgets6 libqt6dbus6 libsqlite3-0 libtesseract5 libxcb1 libc6 tesseract-ocr-eng; do
    echo "$depends" | grep -q "$library" || fail "the package does not depend on $library"
done
contents=$(dpkg-deb --contents "$deb")
echo "$contents" | grep -q "./usr/bin/snipwell$" || fail "the package lacks /usr/bin/snipwell"
echo "$contents" | grep -q "./usr/share/applications/$app_id.desktop$" || fail "the package lacks the entry"
echo "install checks passed"
