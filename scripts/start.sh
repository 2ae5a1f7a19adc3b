#!/usr/bin/env bash
# Installs what is missing, builds Snipwell and starts it. On a desktop it starts in your
# session; without a display (DISPLAY unset) it starts inside its own Xvfb with a window
# manager and a session bus, and says so.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target snipwell
app=build/dev/src/app/snipwell

if [ -n "${DISPLAY:-}" ] || [ "$#" -gt 0 ]; then
    exec "$app" "$@"
fi

exec 3< <(Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp 2>/dev/null)
read -r number <&3
export DISPLAY=":$number"
openbox --sm-disable >/dev/null 2>&1 &
echo "No display here: Snipwell runs on its own Xvfb at DISPLAY=$DISPLAY (with openbox)."
echo "Copy with e.g.: echo hello | DISPLAY=$DISPLAY xclip -selection clipboard"
exec dbus-run-session -- "$app"
