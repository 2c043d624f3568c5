#!/usr/bin/env bash
# The executable as a user runs it: against the dev server, driven by an input
# script, it shows the login window, logs a new account in and prints the tree.
# The waits leave the loaded machine of a full test run time to boot.
# Usage: executable_login.sh DICEBOARD DEVSERVER
set -euo pipefail
client=$1
server=$2
work=$(mktemp -d)
trap 'exec 3>&- || true; rm -rf "$work"' EXIT

exec 3> >("$server" >"$work/server.out" 2>"$work/server.err")
for _ in $(seq 200); do
  grep -q '^web host: ' "$work/server.out" 2>/dev/null && break
  sleep 0.05
done
host=$(sed -n 's/^web host: //p' "$work/server.out")
[ -n "$host" ] || { echo "the dev server did not start" >&2; exit 1; }

cat >"$work/input" <<'INPUT'
wait 3
dump
type LoginUI,accounts,openIdText smoke-player
tap LoginUI,loginBtn
wait 2
quit
INPUT
"$client" --web-host "$host" --data-dir "$work/data" --sdk-switch on --input "$work/input" \
  >"$work/client.out" 2>"$work/client.err"

fail() { echo "$1" >&2; echo "--- client stdout" >&2; cat "$work/client.out" >&2;
         echo "--- client stderr" >&2; tail -n 40 "$work/client.err" >&2; exit 1; }
grep -q 'component \[Login/LoginUI\]' "$work/client.out" || fail "no login window in the dump"
grep -q 'loginBtn button \[Login/LoginBtn\]' "$work/client.out" || fail "no login button in the dump"
grep -q 'player created for smoke-player' "$work/server.err" || fail "no player was created"
grep -q 'Event:  Login_Enter' "$work/client.err" || fail "the login did not complete"
echo "executable login: ok"
