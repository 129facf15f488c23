#!/usr/bin/env bash
# The page's home-screen icons: the title screen as the native program renders it headless at each
# icon size (nothing drawn by hand, nothing copied). Made again only when the program is newer.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/web/icons
mkdir -p "$out"
save=$(mktemp -d "${TMPDIR:-/tmp}/ironleap-icons.XXXXXX")
trap 'rm -rf "$save"' EXIT
for size in 192 512; do
  icon="$out/icon-$size.png"
  [ -f "$icon" ] && [ "$icon" -nt build/release/ironleap ] && continue
  build/release/ironleap --headless --save "$save" --window "${size}x$size" --scene GameMainMenu --frames 20 \
    --screenshot "$icon" >/dev/null 2>&1 || { echo "web-icons: could not render $icon" >&2; exit 1; }
done
