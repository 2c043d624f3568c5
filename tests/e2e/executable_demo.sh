#!/usr/bin/env bash
# The demo that scripts/run plays, as it stands, against the dev server: it must run to
# its end with a log free of errors. Every [Error] line of the client is a fault: a
# missing asset, a window looked up that is not open, a message nobody expected.
# Usage: executable_demo.sh DICEBOARD DEVSERVER INPUT
set -euo pipefail
client=$1
server=$2
input=$3
source "$(dirname "$0")/executable_common.sh"

start_server
status=0
"$client" --web-host "$host" --data-dir "$work/data" --sdk-switch on --input "$input" \
  >"$work/client.out" 2>"$work/client.err" </dev/null || status=$?

[ "$status" -eq 0 ] || fail "exit status $status"
grep -q 'Event:  BeginInitMap' "$work/client.err" || fail "the main screen did not come up"
if grep -q '\[Error\]' "$work/client.err"; then
  echo "FAIL: the demo's log holds errors:" >&2
  grep '\[Error\]' "$work/client.err" >&2
  exit 1
fi
echo "executable demo: ok"
