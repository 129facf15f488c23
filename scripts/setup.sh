#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt (or of the list given, e.g.
# scripts/fuzz-packages.txt) that are not installed yet.
# Uses apt-get directly as root, through sudo otherwise; says plainly when neither is possible.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list=${1:-$here/packages.txt}
mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$list")

missing=()
for p in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null || true)
  [[ "$status" == ii* ]] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
cannot() {
  echo "setup: these Debian packages are missing and I cannot install them ($1):" >&2
  echo "       ${missing[*]}" >&2
  echo "       install them with: apt-get install ${missing[*]}" >&2
  exit 1
}
command -v apt-get >/dev/null 2>&1 || cannot "no apt-get"
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  # sudo drops the environment, so the non-interactive front end is passed on its command line; without
  # a terminal (CI, no stdin) sudo must not wait for a password nobody can type.
  if [ -t 0 ]; then
    run=(sudo DEBIAN_FRONTEND=noninteractive)
  else
    sudo -n true 2>/dev/null || cannot "sudo wants a password and there is no terminal to ask for it"
    run=(sudo -n DEBIAN_FRONTEND=noninteractive)
  fi
else
  cannot "not root, no sudo"
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq || cannot "apt-get update failed"
"${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" || cannot "apt-get install failed"
