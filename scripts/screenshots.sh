#!/usr/bin/env bash
# Starts Snipwell on private Xvfb servers (device pixel ratio 1 and 2) with a history it
# fills itself, opens its windows the way a user would (xdotool) and saves PNGs of them
# under build/screenshots/. Never touches your own display, home or history.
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
