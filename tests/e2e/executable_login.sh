#!/usr/bin/env bash
# The executable as a user runs it: against the dev server, driven by an input
# script, it shows the login window, logs a new account in and prints the tree.
# The script waits for what it needs to see (waitfor, and the client's log), never
# for a guessed time.
# Usage: executable_login.sh DICEBOARD DEVSERVER
set -euo pipefail
client=$1
server=$2
source "$(dirname "$0")/executable_common.sh"

start_server
# The input stays open (fd 4) until the login has been seen in the client's log.
mkfifo "$work/input"
exec 4<>"$work/input"
cat >&4 <<'INPUT'
waitfor LoginUI,loginBtn
dump
type LoginUI,accounts,openIdText smoke-player
tap LoginUI,loginBtn
INPUT
"$client" --web-host "$host" --data-dir "$work/data" --sdk-switch on --input "$work/input" \
  >"$work/client.out" 2>"$work/client.err" 4>&- &
client_pid=$!
poll "$work/client.err" 'Event:  Login_Enter' || fail "the login did not complete"
printf 'quit\n' >&4
status=0
wait "$client_pid" || status=$?

[ "$status" -eq 0 ] || fail "exit status $status"
grep -q 'component \[Login/LoginUI\]' "$work/client.out" || fail "no login window in the dump"
grep -q 'loginBtn button \[Login/LoginBtn\]' "$work/client.out" || fail "no login button in the dump"
grep -q 'player created for smoke-player' "$work/server.err" || fail "no player was created"
[ "$(stat -c %a "$work/data/settings.dat")" = 600 ] || fail "the settings file is not owner-only"
echo "executable login: ok"
