#!/usr/bin/env bash
# A session against the dev server with its clock sped up: two installations that log in
# without a typed name are two players, each under its own login identity, which nothing
# the client prints or records holds; and while one of them waits on the main screen, the
# dice that come back on the server's clock reach its dice count without a new login.
# Usage: executable_session.sh DICEBOARD DEVSERVER
set -euo pipefail
client=$1
server=$2
source "$(dirname "$0")/executable_common.sh"

dice=MainUI,mainBottom,bottomNode,diceBtn
# One die back every second of real time (the server's 600 s wait).
start_server --clock-speed 600
grep -q 'clock runs 600 times as fast' "$work/server.err" || fail "the clock speed was not taken" server

# The first installation stays on the main screen for a while, dumping it twice.
cat >"$work/first.input" <<INPUT
waitfor LoginUI,loginBtn
tap LoginUI,loginBtn
waitfor $dice
dump
wait 4
dump
quit
INPUT
cat >"$work/second.input" <<INPUT
waitfor LoginUI,loginBtn
tap LoginUI,loginBtn
waitfor $dice
quit
INPUT
for name in first second; do
  status=0
  "$client" --web-host "$host" --data-dir "$work/$name" --sdk-switch on \
    --input "$work/$name.input" >"$work/$name.out" 2>"$work/$name.err" || status=$?
  [ "$status" -eq 0 ] || fail "the $name installation exited with status $status" "$name"
done

created=$(grep -Eo 'player created for .*' "$work/server.err" || true)
[ "$(printf '%s\n' "$created" | grep -c .)" -eq 2 ] || fail "not two players created: $created" server
printf '%s\n' "$created" | grep -Eqv '^player created for KQZ[0-9a-f]{32}$' &&
  fail "an account that is not an installation's own: $created" server
[ "$(printf '%s\n' "$created" | sort -u | grep -c .)" -eq 2 ] ||
  fail "both installations share one account: $created" server
for name in first second; do
  identity=$(cat "$work/$name/login-id")
  device=$(cat "$work/$name/device-id")
  grep -q "player created for $identity\$" "$work/server.err" ||
    fail "the $name installation did not log in under its own identity" server
  case $identity in *"$device"*) fail "the $name identity holds its device identifier" "$name" ;; esac
  [ "$(stat -c %a "$work/$name/login-id")" = 600 ] || fail "the $name login-id is not owner-only" "$name"
  [ "$(stat -c %a "$work/$name/analytics.jsonl")" = 600 ] ||
    fail "the $name analytics record is not owner-only" "$name"
  # The secret is sent in the login only: nothing the client prints or records holds it.
  for file in "$work/$name.out" "$work/$name.err" "$work/$name/analytics.jsonl"; do
    ! grep -qF "$identity" "$file" || fail "$file holds the $name login identity" "$name"
  done
  grep -q '"profile_id"' "$work/$name/analytics.jsonl" || fail "no analytics profile" "$name"
done

# The dice count of the two dumps of the first installation: the later one is higher.
counts=$(grep -Eo 'stepNum text "[0-9]+/50"' "$work/first.out" | grep -Eo '[0-9]+/' | tr -d /)
[ "$(printf '%s\n' "$counts" | grep -c .)" -eq 2 ] || fail "not two dice counts: $counts" first
before=$(printf '%s\n' "$counts" | head -n 1)
after=$(printf '%s\n' "$counts" | tail -n 1)
[ "$after" -gt "$before" ] || fail "no die came back during the session ($before, then $after)" first
grep -q 'TriggerProto Error' "$work/first.err" && fail "a server message had no listener" first
echo "executable session: ok"
