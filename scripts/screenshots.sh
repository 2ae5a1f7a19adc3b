#!/usr/bin/env bash
# Starts Snipwell on private Xvfb servers (device pixel ratio 1 and 2) with a history it
# fills itself, opens its windows the way a user would (xdotool) and saves PNGs of them
# under build/screenshots/; then the island and the Library on a headless sway. Never
# touches your own display, home or history. --sway-only takes the sway ones alone.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci --target snipwell snipwell_demo_history snipwell_screen_grab paste_target \
    snipwell_window_shots
bin=build/ci
out=build/screenshots
mkdir -p "$out"

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# start_session NAME SCALE: a fresh Xvfb (1280x800 logical pixels), openbox, a session bus
# and a private home; exports DISPLAY, HOME and the XDG folders for what follows.
start_session() {
    local name=$1 scale=$2
    local width=$((1280 * scale)) height=$((800 * scale))
    local displayfile="$work/display-$name"
    Xvfb -displayfd 5 -screen 0 "${width}x${height}x24" -nolisten tcp -noreset 5>"$displayfile" 2>/dev/null &
    pids+=($!)
    for _ in $(seq 50); do [ -s "$displayfile" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -1 "$displayfile")"
    export HOME="$work/$name"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_STATE_HOME="$HOME/.local/state"
    export XDG_RUNTIME_DIR="$HOME/runtime"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    export QT_SCALE_FACTOR=$scale
    unset DBUS_SESSION_BUS_ADDRESS
    xsetroot -solid '#5e5c64'
    openbox --sm-disable >/dev/null 2>&1 &
    pids+=($!)
    # A tray along the top right, where the tray icon shows.
    trayer --edge top --align right --widthtype request --height $((26 * scale)) --SetDockType true >/dev/null 2>&1 &
    pids+=($!)
    local bus
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
    export DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | head -1)
    pids+=("$(echo "$bus" | tail -1)")
    sleep 0.5
}

start_app() {
    "$bin/src/app/snipwell" >"$HOME/app.out" 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do
        grep -q -- "---- Snipwell" "$XDG_STATE_HOME/Snipwell/Snipwell.log" 2>/dev/null && break
        sleep 0.1
    done
    # The app the user works in.
    "$bin/tests/e2e/paste_target" "Text Editor" >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
}

# open_window KEYS TITLE: presses the shortcut until the window with that title shows (the
# app grabs its keys at the end of its launch), then lets it settle.
open_window() {
    for _ in $(seq 20); do
        xdotool key "$1"
        for _ in $(seq 10); do
            xdotool search --onlyvisible --name "^$2\$" >/dev/null 2>&1 && { sleep 0.8; return 0; }
            sleep 0.1
        done
    done
    echo "$2 did not open" >&2
    return 1
}
open_island() { open_window ctrl+super+v Snipwell; }
open_library() { open_window ctrl+super+l "Snipwell Library"; }

# whole FILE: the whole screen (the Library is a window of 980 x 620 in its middle).
whole() {
    "$bin/tests/support/snipwell_screen_grab" "$out/$1" 2>/dev/null
    echo "saved $out/$1"
}

# shot FILE SCALE [X Y WIDTH HEIGHT]: an area of the screen in logical pixels, by default the
# top centre, where the island hangs.
shot() {
    local scale=$2 x=${3:-290} y=${4:-0} width=${5:-700} height=${6:-400}
    "$bin/tests/support/snipwell_screen_grab" "$out/$1" $((x * scale)) $((y * scale)) $((width * scale)) \
        $((height * scale)) 2>/dev/null
    echo "saved $out/$1"
}

if [ "${1:-}" != --sway-only ]; then
    for scale in 1 2; do
        suffix=""; [ "$scale" = 2 ] && suffix="@2x"
        start_session "history$scale" "$scale"
        "$bin/tests/support/snipwell_demo_history" >/dev/null
        start_app
        open_island
        shot "island-list$suffix.png" "$scale"
        xdotool key Down Down
        xdotool mousemove $((640 * scale)) $((150 * scale))
        sleep 0.4
        shot "island-selection$suffix.png" "$scale"
        xdotool type --delay 40 "zebra crossing"
        sleep 0.4
        shot "island-no-match$suffix.png" "$scale"
        # A search with more matches than nine rows, the selection moved past the ninth.
        xdotool key ctrl+a BackSpace
        xdotool type --delay 40 "release"
        sleep 0.4
        xdotool key Down Down Down Down Down Down Down Down Down Down Down
        sleep 0.4
        shot "island-search-many$suffix.png" "$scale"
        xdotool key Escape Escape
        sleep 0.3

        # The Library: a selected text clip; the screenshot with its read text; a files clip;
        # three selected.
        open_library
        xdotool key Down Down
        sleep 0.4
        whole "library-list$suffix.png"
        xdotool key ctrl+f
        xdotool type --delay 40 "resolution"
        sleep 0.3
        xdotool key Down
        sleep 0.6
        whole "library-image$suffix.png"
        # A files clip: its type's icon in the row and the list of its files.
        xdotool key ctrl+f
        xdotool type --delay 40 "report"
        sleep 0.3
        xdotool key Down
        sleep 0.6
        whole "library-files$suffix.png"
        # A clip copied with its formatting, then its text in the editor (F2).
        xdotool key ctrl+f
        xdotool type --delay 40 "agenda"
        sleep 0.3
        xdotool key Down
        sleep 0.6
        whole "library-formatted$suffix.png"
        xdotool key F2
        sleep 0.3
        xdotool type --delay 40 " and a date"
        sleep 0.4
        whole "library-editor$suffix.png"
        xdotool key Escape
        sleep 0.3
        xdotool key ctrl+f BackSpace
        sleep 0.3
        xdotool key Down shift+Down shift+Down
        sleep 0.4
        whole "library-selection$suffix.png"

        if [ "$scale" = 1 ]; then
            # The tray icon's menu, then its Clear History question (answered Cancel).
            xdotool mousemove 1267 13 click 3
            sleep 0.7
            shot tray-menu.png 1 760 0 520 300
            xdotool key Down Down Down Down Return
            sleep 0.8
            shot clear-history.png 1 340 260 600 280
            xdotool key Escape
        fi
    done

    start_session empty 1
    start_app
    open_island
    shot island-empty.png 1

    # The island, the Library and the tray menu in German, whose words run longer than English.
    start_session german 1
    "$bin/tests/support/snipwell_demo_history" >/dev/null
    export LANGUAGE=de LC_ALL=de_DE.UTF-8
    start_app
    open_island
    shot island-list-de.png 1
    xdotool key Escape
    sleep 0.3
    open_window ctrl+super+l "Snipwell-Bibliothek"
    xdotool key Down Down
    sleep 0.4
    whole library-list-de.png
    xdotool key Down shift+Down shift+Down
    sleep 0.4
    whole library-selection-de.png
    xdotool mousemove 1267 13 click 3
    sleep 0.7
    shot tray-menu-de.png 1 760 0 520 300
    xdotool key Escape
    unset LANGUAGE LC_ALL

    # The help window, the paste-permission window (both layouts, the permission faked), the
    # settings window's tabs, the island and the Library, light and dark, and with the text half
    # as large again, at device pixel ratio 1 and 2.
    for scale in 1 2; do
        suffix=""; [ "$scale" = 2 ] && suffix="@2x"
        start_session "windows$scale" "$scale"
        "$bin/tests/support/snipwell_window_shots" "$out" "$suffix"
    done
    start_session windows-de 1
    LANGUAGE=de LC_ALL=de_DE.UTF-8 "$bin/tests/support/snipwell_window_shots" "$out" "-de"
fi

# The island and the Library as a Wayland client of a headless sway (no XWayland), shot with
# grim. sway refuses to run as root: as root, sway, its bus and every program of the session
# run as nobody, in folders of their own.
session_user=()
[ "$(id -u)" = 0 ] && session_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
as_session_user() { "${session_user[@]}" "$@"; }
start_sway_session() {
    unset DISPLAY QT_SCALE_FACTOR LANGUAGE LC_ALL
    export HOME="$work/sway" XDG_RUNTIME_DIR="$work/sway-runtime"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_STATE_HOME="$HOME/.local/state"
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    [ "$(id -u)" = 0 ] && chown 65534:65534 "$HOME" "$XDG_RUNTIME_DIR" && chmod 755 "$work"
    printf 'xwayland disable\noutput HEADLESS-1 resolution 1280x720 background #5e5c64 solid_color\n' >"$HOME/sway.conf"
    local bus
    bus=$(as_session_user dbus-daemon --session --fork --address="unix:path=$XDG_RUNTIME_DIR/bus" \
        --print-address=1 --print-pid=1)
    export DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | head -1)
    pids+=("$(echo "$bus" | tail -1)")
    # Started straight from here (not through a function), so that $! is the program's own pid.
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=1 \
        "${session_user[@]}" sway -c "$HOME/sway.conf" >"$work/sway.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        ls "$XDG_RUNTIME_DIR"/wayland-? >/dev/null 2>&1 && ls "$XDG_RUNTIME_DIR"/sway-ipc.* >/dev/null 2>&1 && break
        sleep 0.1
    done
    WAYLAND_DISPLAY=$(basename "$(ls "$XDG_RUNTIME_DIR"/wayland-? | head -1)")
    SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.* | head -1)
    export WAYLAND_DISPLAY SWAYSOCK
}
# sway_shot FILE [GEOMETRY]: the whole output, or the area "X,Y WIDTHxHEIGHT".
sway_shot() {
    if [ -n "${2:-}" ]; then as_session_user grim -g "$2" - >"$out/$1"; else as_session_user grim - >"$out/$1"; fi
    echo "saved $out/$1"
}
# sway_top: a checksum of the top centre, where the island hangs.
sway_top() { as_session_user grim -g "290,0 700x400" -t ppm - | md5sum; }

start_sway_session
as_session_user "$bin/tests/support/snipwell_demo_history" >/dev/null
"${session_user[@]}" "$bin/src/app/snipwell" >"$work/sway-app.out" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    grep -q -- "---- Snipwell" "$XDG_STATE_HOME/Snipwell/Snipwell.log" 2>/dev/null && break
    sleep 0.1
done
QT_QPA_PLATFORM=wayland "${session_user[@]}" "$bin/tests/e2e/paste_target" "Text Editor" >/dev/null 2>&1 &
editor=$!
pids+=($editor)
sleep 1.5
empty=$(sway_top)
as_session_user "$bin/src/app/snipwell" island
for _ in $(seq 50); do [ "$(sway_top)" != "$empty" ] && break; sleep 0.1; done
sleep 0.8
sway_shot island-list-sway.png "290,0 700x400"
sway_shot island-over-app-sway.png
as_session_user wtype release
sleep 0.6
sway_shot island-search-sway.png "290,0 700x400"
as_session_user wtype -k Escape -k Escape
sleep 0.5
# The Library as sway tiles it: beside the editor, then alone on the output.
as_session_user "$bin/src/app/snipwell" library
sleep 1.5
as_session_user wtype -k Down -k Down
sleep 0.6
sway_shot library-tiled-sway.png
kill "$editor"
sleep 1
sway_shot library-list-sway.png
