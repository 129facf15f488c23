#!/usr/bin/env bash
# The browser tests' npm packages (web/package-lock.json: puppeteer-core only, which drives the
# system's chromium and downloads no browser), installed again when the lock file changed.
set -euo pipefail
cd "$(dirname "$0")/../web"
command -v npm >/dev/null 2>&1 || { echo "web-test-deps: npm is missing (it comes with Node.js)" >&2; exit 1; }
stamp=node_modules/.installed
if [ ! -f "$stamp" ] || [ package-lock.json -nt "$stamp" ]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
  touch "$stamp"
fi
