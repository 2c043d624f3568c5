#!/usr/bin/env bash
# An input script of scripts/ (the demo that scripts/run plays, say), as it stands,
# against the dev server: it must run to its end with a log free of errors, and the
# server must see the tutorial steps the script follows finished in this order, each
# once, and no report of a step the player is not on. Every [Error] line of the client
# is a fault (a missing asset, a window looked up that is not open, a message nobody
# expected, a tap or a wait of the script that failed), with one exception listed below.
# Usage: executable_demo.sh DICEBOARD DEVSERVER INPUT [STEP...]
set -euo pipefail
client=$1
server=$2
input=$3
shift 3
steps="$*"
source "$(dirname "$0")/executable_common.sh"

# The feature rules look up each feature's entry when the main screen is ready; the
# sign-in entry of the phone-puzzle window cannot be found then, and the lookup says so.
expected_errors=(
  'PhonePuzzles2不存在!'
)

start_server
status=0
"$client" --web-host "$host" --data-dir "$work/data" --sdk-switch on --input "$input" \
  >"$work/client.out" 2>"$work/client.err" </dev/null || status=$?
stop_server

[ "$status" -eq 0 ] || fail "exit status $status"
grep -q 'Event:  BeginInitMap' "$work/client.err" || fail "the main screen did not come up"

errors=$(grep -F '[Error]' "$work/client.err" || true)
for expected in "${expected_errors[@]}"; do
  errors=$(printf '%s\n' "$errors" | grep -vxE "[0-9.]+ \[Error\] $expected" || true)
done
if [ -n "$errors" ]; then
  echo "FAIL: the demo's log holds errors:" >&2
  printf '%s\n' "$errors" >&2
  exit 1
fi

if grep -E 'tutorial step [0-9]+ reported' "$work/server.out" "$work/server.err" >&2; then
  fail "the server refused a tutorial report" server
fi
finished=$(cat "$work/server.out" "$work/server.err" |
  sed -n 's/.* finishes tutorial step \([0-9]*\)$/\1/p' | tr '\n' ' ' | sed 's/ $//')
[ "$finished" = "$steps" ] ||
  fail "tutorial steps finished: \"$finished\", not \"$steps\"" server
echo "executable input $(basename "$input"): ok"
