#!/usr/bin/env bash
# The phone library holds the game and the engine only: no symbol that the developers' tools
# (the level bot, the linter's game rules, the demos) define is defined in it, and it calls none
# of the bot's process calls (fork, prctl, waitpid).
#   PhoneSymbols.sh NM PHONE_LIBRARY TOOL_LIBRARY...
set -euo pipefail
nm=$1 phone=$2
shift 2

# Strong global definitions (code, data, read-only data), mangled. Weak ones (inline functions,
# template instances) may rightly be in both.
defined() { "$nm" --defined-only --extern-only "$@" 2>/dev/null | awk 'NF == 3 && $2 ~ /^[TDBR]$/ { print $3 }' | sort -u; }

game=$(defined "$phone")
if ! grep -q GameLayer <<<"$game"; then
    echo "$phone defines no GameLayer: not the game's phone library?"
    exit 1
fi
tools=$(defined "$@")
if [ "$(wc -l <<<"$tools")" -lt 50 ]; then
    echo "the tool libraries define almost nothing: $*"
    exit 1
fi
both=$(comm -12 <(echo "$game") <(echo "$tools"))
if [ -n "$both" ]; then
    echo "$phone holds $(wc -l <<<"$both") symbols of the developers' tools, among them:"
    c++filt <<<"$both" | head -20
    exit 1
fi
calls=$("$nm" --undefined-only "$phone" | awk '{ print $NF }' | grep -E '^(fork|prctl|waitpid)(@|$)' || true)
if [ -n "$calls" ]; then
    echo "$phone calls the level bot's process calls: $calls"
    exit 1
fi
echo "$phone: $(wc -l <<<"$game") symbols, none of the $(wc -l <<<"$tools") the tools define"
