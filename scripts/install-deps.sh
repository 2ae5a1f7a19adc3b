#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test Snipwell.
# Asks apt only when a package is missing, so repeated runs cost nothing.
set -euo pipefail

packages=(
    # build
    g++ cmake ninja-build pkg-config git
    qt6-base-dev qt6-image-formats-plugins libsqlite3-dev libxkbcommon-dev libxkbcommon-x11-dev libxcb1-dev
    libxcb-xtest0-dev libxcb-keysyms1-dev libxcb-xinput-dev libxcb-xfixes0-dev qt6-svg-dev
    # reading text and QR codes in images
    libtesseract-dev tesseract-ocr-eng libzxing-dev
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev sqlite3
    # tests with a real X server and clipboard peers
    xvfb xclip xdotool dbus x11-xkb-utils xkb-data x11-xserver-utils openbox fonts-dejavu-core
    # a terminal that pastes with Shift+Insert from PRIMARY, for the paste tests
    xterm
    # checking the desktop install and the Debian package
    desktop-file-utils appstream dpkg-dev file
    # rendering the man page and parsing the shell completions in the install check
    groff-base zsh
    # a tray host for the screenshots
    trayer
    # the native Wayland client and its tests on a headless sway
    libwayland-dev wayland-protocols qt6-wayland qt6-base-private-dev
    sway wl-clipboard wtype grim wayland-utils
    # the shortcuts portal tests on a headless KWin with KDE's portal (a Qt 5 program: qtwayland5),
    # and GNOME's custom shortcuts written through gsettings
    kwin-wayland xdg-desktop-portal xdg-desktop-portal-kde qtwayland5 libglib2.0-bin gnome-settings-daemon-common
    # the GNOME leg: a headless mutter, which types the tests' keys through its remote desktop
    mutter
    # translations: Qt's Linguist tools with their CMake files, Qt's own texts, and a German
    # locale for the tests that read the app in German
    qt6-l10n-tools qt6-tools-dev qt6-translations-l10n locales
    # reading the windows as a screen reader does, for the accessibility test
    at-spi2-core python3-pyatspi
)

# The MCP interoperability test runs the official SDK client on Node.js; a machine that
# already has node and npm (from any source) keeps them.
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$package")
    fi
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The German tests run under LC_ALL=de_DE.UTF-8, which glibc must have generated.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    $sudo sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    $sudo locale-gen
fi
