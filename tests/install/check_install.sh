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
# The translations travel inside the executable.
LANGUAGE=de "$prefix/bin/snipwell" --help | grep -q "^Befehle:$" || fail "the installed executable has no German texts"
desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop entry"
grep -q "^StartupWMClass=Snipwell$" "$prefix/share/applications/$app_id.desktop" || fail "StartupWMClass"
# KWin matches the running program to the entry by the full path in Exec.
grep -q "^Exec=$prefix/bin/snipwell$" "$prefix/share/applications/$app_id.desktop" || fail "Exec names the installed path"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "AppStream metadata"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "scalable icon"
for size in 16 22 24 32 48 64 128 256; do
    file "$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png" | grep -q "$size x $size" ||
        fail "icon at $size pixels"
done

# The man page renders without a warning and explains every command the program lists.
man_page="$prefix/share/man/man1/snipwell.1"
[ -f "$man_page" ] || fail "no man page snipwell(1)"
warnings=$(groff -man -ww -z -Tutf8 "$man_page" 2>&1) || fail "groff cannot render the man page"
[ -z "$warnings" ] || fail "the man page renders with warnings: $warnings"
rendered=$(groff -man -Tascii -P-cbu -rLL=200n "$man_page")
commands=$(LANGUAGE=en "$prefix/bin/snipwell" --help | sed -n '/^Commands:/,/^$/p' | awk 'NF > 1 {print $1}')
[ -n "$commands" ] || fail "snipwell --help lists no commands"
for command in $commands; do
    echo "$rendered" | grep -q "snipwell $command" || fail "the man page does not explain $command"
done

# The completions offer the commands and each command's options.
completion="$prefix/share/bash-completion/completions/snipwell"
complete_words() {
    bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _snipwell; echo "${COMPREPLY[*]}"' \
        _ "$completion" "$@"
}
[ "$(complete_words snipwell imp)" = "import" ] || fail "bash completion of a command"
complete_words snipwell list --l | grep -qw -- "--limit" || fail "bash completion of an option"
zsh_completion="$prefix/share/zsh/vendor-completions/_snipwell"
head -1 "$zsh_completion" | grep -q "^#compdef snipwell$" || fail "zsh completion"
if command -v zsh >/dev/null; then zsh -n "$zsh_completion" || fail "the zsh completion does not parse"; fi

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
dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/applications/$app_id.desktop" | grep -q "^Exec=/usr/bin/snipwell$" ||
    fail "the package's entry does not name /usr/bin/snipwell"
echo "$contents" | grep -q "./usr/share/man/man1/snipwell.1" || fail "the package lacks the man page"
echo "$contents" | grep -q "./usr/share/bash-completion/completions/snipwell$" || fail "the package lacks the completion"
echo "install checks passed"
