#!/usr/bin/env bash
# The demo that scripts/run plays, as it stands, against the dev server: it must run to
# its end with a log free of errors, and the server must take each tutorial step the
# demo follows exactly once. Every [Error] line of the client is a fault (a missing
# asset, a window looked up that is not open, a message nobody expected), with one
# exception listed below.
# Usage: executable_demo.sh DICEBOARD DEVSERVER INPUT
set -euo pipefail
client=$1
server=$2
input=$3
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

# The demo follows the tutorial's first four steps: each reported once, none refused.
if grep -E 'tutorial step [0-9]+ reported' "$work/server.out" "$work/server.err" >&2; then
  fail "the server refused a tutorial report" server
fi
for step in 1 2 3 4; do
  count=$(grep -c "finishes tutorial step $step\$" "$work/server.err" "$work/server.out" |
    awk -F: '{ n += $NF } END { print n + 0 }')
  [ "$count" -eq 1 ] || fail "tutorial step $step finished $count times, not once" server
done
echo "executable demo: ok"
