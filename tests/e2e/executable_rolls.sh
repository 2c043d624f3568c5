#!/usr/bin/env bash
# The executable plays three turns against the dev server: a new account rolls its three
# dice one after another, each roll tapped again until the turn before it has released
# the dice button; then, with no dice left, the button opens the dice offer, and the dump
# shows the main screen after three completed turns.
# Usage: executable_rolls.sh DICEBOARD DEVSERVER
set -euo pipefail
client=$1
server=$2
source "$(dirname "$0")/executable_common.sh"

dice=MainUI,mainBottom,bottomNode,diceBtn
start_server
# The input stays open (fd 4) while the turns are played.
mkfifo "$work/input"
exec 4<>"$work/input"
cat >&4 <<INPUT
waitfor LoginUI,loginBtn
type LoginUI,accounts,openIdText roll-player
tap LoginUI,loginBtn
waitfor $dice
waitfor Guide,clickArea
INPUT
"$client" --web-host "$host" --data-dir "$work/data" --sdk-switch on --input "$work/input" \
  >"$work/client.out" 2>"$work/client.err" 4>&- &
client_pid=$!
poll "$work/client.err" 'Event:  BeginInitMap' || fail "the main screen did not come up"

# count FILE PATTERN: the lines of FILE that match.
count() { grep -Ec -- "$2" "$1" 2>/dev/null || true; }

# tap_dice [PATH]: taps the dice button (or PATH) until a tap is taken; a tap refused
# while a turn still holds the input is tried again. A dump after each tap marks that it
# has been handled.
tap_dice() {
  local refused dumps _ target=${1:-$dice}
  for _ in $(seq 200); do
    refused=$(count "$work/client.err" 'tap refused')
    dumps=$(count "$work/client.out" '^Root component')
    printf 'tap %s\ndump\n' "$target" >&4
    poll_count "$work/client.out" '^Root component' "$((dumps + 1))" || return 1
    [ "$(count "$work/client.err" 'tap refused')" -eq "$refused" ] && return 0
    sleep 0.1
  done
  return 1
}

# poll_count FILE PATTERN N: waits until N lines of FILE match, at most 30 s.
poll_count() {
  local _
  for _ in $(seq 600); do
    [ "$(count "$1" "$2")" -ge "$3" ] && return 0
    sleep 0.05
  done
  return 1
}

for left in 2 1 0; do
  # The tutorial's overlay covers the button for the first roll: the finger meets the
  # overlay's click area, which passes the tap on.
  target=$dice
  [ "$left" -eq 2 ] && target=Guide,clickArea
  tap_dice "$target" || fail "the dice button did not take a tap for the roll to $left dice"
  if [ "$left" -eq 2 ]; then
    # The next step's overlay holds the whole screen but the building button until the
    # player follows it: its window, closed again, lets the dice button be tapped.
    printf 'wait 1\nwaitfor Guide,clickArea\ntap Guide,clickArea\nwaitfor BuildUpdate\n' >&4
    printf 'tap BuildUpdate,closeBtn\n' >&4
  fi
  poll "$work/server.err" "rolls .* dice left $left\$" ||
    fail "the roll to $left dice left did not reach the server"
done
# No dice left: once the third turn has released the button, a tap opens the offer.
tap_dice || fail "the dice button did not come back after the third turn"
printf 'waitfor DiceGet 20\ndump\nquit\n' >&4
status=0
wait "$client_pid" || status=$?

[ "$status" -eq 0 ] || fail "exit status $status"
[ "$(count "$work/server.err" ' rolls ')" -eq 3 ] || fail "the server did not see three rolls"
grep -q 'stepNum text "0/50"' "$work/client.out" || fail "the dump does not show the dice spent"
grep -q '\[Main/DiceGet\]' "$work/client.out" ||
  fail "the dice button did not come back after the third turn"
grep -q 'TriggerProto Error' "$work/client.err" && fail "a server message had no listener"
grep -q 'waitfor: ' "$work/client.err" && fail "a waitfor ran out"
echo "executable rolls: ok"
