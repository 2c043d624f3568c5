#!/usr/bin/env bash
# An input script of scripts/ (the demo that scripts/run plays, say), as it stands,
# against the dev server: it must run to its end with a log free of errors, open every
# window its header names, and the server must see no report of a tutorial step the
# player is not on; given STEPs, the server must see those tutorial steps finished in
# this order, each once. Every [Error] line of the client is a fault (a missing asset, a
# window looked up that is not open, a message nobody expected, a tap or a wait of the
# script that failed), with the one exception listed below and those the script names.
# The script's header lines:
#   # opens: NAME...          windows the run must open (as "[PanelManager] open NAME")
#   # error expected: TEXT    an [Error] line's exact text that this run shows on purpose
#   # server: ARGS            the dev server's arguments ("--clock-speed 600")
# Usage: executable_script.sh DICEBOARD DEVSERVER INPUT [STEP...]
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
while IFS= read -r line; do
  expected_errors+=("$line")
done < <(sed -n 's/^# error expected: //p' "$input")
opens=$(sed -n 's/^# opens: //p' "$input" | tr '\n' ' ')
read -r -a server_args <<<"$(sed -n 's/^# server: //p' "$input" | tr '\n' ' ')"

start_server "${server_args[@]}"
status=0
"$client" --web-host "$host" --data-dir "$work/data" --sdk-switch on --input "$input" \
  >"$work/client.out" 2>"$work/client.err" </dev/null || status=$?
stop_server

[ "$status" -eq 0 ] || fail "exit status $status"
grep -q 'Event:  BeginInitMap' "$work/client.err" || fail "the main screen did not come up"

errors=$(grep -F '[Error]' "$work/client.err" | sed -E 's/^[0-9.]+ \[Error\] //' || true)
for expected in "${expected_errors[@]}"; do
  errors=$(printf '%s\n' "$errors" | grep -vxF -- "$expected" || true)
done
if [ -n "$errors" ]; then
  echo "FAIL: the log of $(basename "$input") holds errors:" >&2
  printf '%s\n' "$errors" >&2
  exit 1
fi

if grep -E 'tutorial step [0-9]+ reported' "$work/server.out" "$work/server.err" >&2; then
  fail "the server refused a tutorial report" server
fi
missing=
for name in $opens; do
  grep -qE "^[0-9.]+ \[Info\] \[PanelManager\] open $name\$" "$work/client.err" || missing="$missing $name"
done
[ -z "$missing" ] || fail "windows the script names that did not open:$missing"

[ -z "$steps" ] && { echo "executable input $(basename "$input"): ok"; exit 0; }
finished=$(cat "$work/server.out" "$work/server.err" |
  sed -n 's/.* finishes tutorial step \([0-9]*\)$/\1/p' | tr '\n' ' ' | sed 's/ $//')
[ "$finished" = "$steps" ] ||
  fail "tutorial steps finished: \"$finished\", not \"$steps\"" server
echo "executable input $(basename "$input"): ok"
