#!/usr/bin/env bash
# Installs what is missing, builds Snipwell and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target snipwell
exec build/dev/src/app/snipwell "$@"
