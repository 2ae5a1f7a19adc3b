#!/usr/bin/env bash
# Installs what is missing, builds Snipwell with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset ci
cmake --build --preset ci
# The pinned MCP SDK for the interoperability test, exactly as the lockfile names it.
npm ci --prefix tests/mcp/interop --no-audit --no-fund
ctest --preset ci
