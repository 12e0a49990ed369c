#!/usr/bin/env bash
# Builds the web page and serves it for local play on http://127.0.0.1:PORT/
# (PORT 8000 unless given). Ctrl+C stops the server.
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8000}"
tools/web-build.sh
echo "Play at http://127.0.0.1:${port}/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
