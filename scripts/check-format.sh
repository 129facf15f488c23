#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what .clang-format makes of it, and names the
# files. CI runs it; scripts/format-changes.sh formats the lines of a change, and
#   git ls-files '*.cpp' '*.h' | xargs clang-format -i
# the whole tree. Test fixtures under tests/data are inputs, not our sources.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh scripts/format-packages.txt
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' | grep -v '^tests/data/')
# clang-format names each file it would change in a "warning: code should be clang-formatted" line.
mapfile -t bad < <(printf '%s\0' "${files[@]}" | xargs -0 -n 40 -P "$(nproc)" clang-format --dry-run 2>&1 |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#bad[@]} -gt 0 ]; then
  echo "check-format: ${#bad[@]} of ${#files[@]} files are not as .clang-format wants them:" >&2
  printf '  %s\n' "${bad[@]}" >&2
  echo "  format them with: clang-format -i FILE... (or scripts/format-changes.sh for a change's lines)" >&2
  exit 1
fi
echo "check-format: all ${#files[@]} C++ files are formatted"
