#!/bin/sh
# Formats the lines changed since a commit (default: the last one) with the tree's .clang-format,
# leaving untouched lines as they are, so that formatting never spreads into other people's work.
#   scripts/format-changes.sh [COMMIT]     e.g. scripts/format-changes.sh main
# Needs clang-format (Debian: apt-get install clang-format).
set -e
cd "$(dirname "$0")/.."
exec git clang-format "${1:-HEAD}"
