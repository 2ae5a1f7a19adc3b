#!/usr/bin/env bash
# Installs what is missing, builds Snipwell and starts it. On a desktop it starts in your
# session; without a display (DISPLAY unset) it starts inside its own Xvfb with a window
# manager, a tray and a session bus, and says how to reach them from another terminal.
set -euo pipefail
cd "$(dirname "$0")/.."

# Runs the build with its output in the log; on a terminal one progress line stands for
# ninja's hundreds, and a failure shows the log's end.
build() {
    local log=build/dev/build.log
    mkdir -p build/dev
    echo "Building Snipwell (the full output goes to $log)"
    if ! cmake --build --preset dev --target snipwell 2>&1 | tee "$log" | progress; then
        tail -n 40 "$log" >&2
        echo "The build failed; the full output is in $log" >&2
        exit 1
    fi
}

# Turns ninja's "[12/150] Building ..." lines into one line that counts up.
progress() {
    local line
    while IFS= read -r line; do
        if [ -t 1 ] && [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
            printf '\r  step %s of %s' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
        fi
    done
    if [ -t 1 ]; then
        printf '\r  done%20s\n' ''
    fi
}

echo "Checking the packages Snipwell needs"
bash scripts/install-deps.sh
echo "Configuring the build"
cmake --preset dev >/dev/null
build
app="$PWD/build/dev/src/app/snipwell"

if [ -n "${DISPLAY:-}" ] || [ "$#" -gt 0 ]; then
    exec "$app" "$@"
fi

# Everything started below is stopped again when Snipwell quits, the newest first.
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        local pid=${pids[i]}
        kill "$pid" 2>/dev/null || true
    done
}
trap cleanup EXIT

displayfile=$(mktemp)
Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp 5>"$displayfile" 2>/dev/null &
pids+=($!)
# Xvfb writes its display number once it takes connections.
for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$displayfile")"
rm -f "$displayfile"
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
# The window manager answers for the desktops once it manages the screen; a tray started
# before that may not come up.
for _ in $(seq 50); do
    xdotool get_desktop >/dev/null 2>&1 && break
    sleep 0.1
done
# A tray along the top right, so the tray icon shows and can be clicked. It must be there
# before Snipwell starts, which looks for a tray once.
trayer --edge top --align right --widthtype request --height 26 --SetDockType true >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    xdotool search --name '^panel$' >/dev/null 2>&1 && break
    sleep 0.1
done
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | head -1)
pids+=("$(echo "$bus" | tail -1)")

echo "No display here: Snipwell runs on its own Xvfb with openbox and a tray (trayer)."
echo "To reach it from another terminal, first run:"
echo "  export DISPLAY=$DISPLAY DBUS_SESSION_BUS_ADDRESS='$DBUS_SESSION_BUS_ADDRESS'"
echo "then, for example:"
echo "  $app --library"
echo "  echo hello | xclip -selection clipboard"
"$app"
