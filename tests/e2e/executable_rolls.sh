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

# close_cover: answers the window that the last refused tap named as covering its target,
# as a player would: follows the tutorial's finger, closes the window a cell or the
# tutorial opened, and waits out the curtain between the scenes.
close_cover() {
  local cover
  cover=$(grep -Eo '\[Error\] \[Input\] tap refused at .*' "$work/client.err" | tail -n 1 |
    sed -nE 's/.*\(covered by ([A-Za-z0-9]+)\)$/\1/p')
  case "$cover" in
    # The curtain, the dice and the event banner go by themselves.
    '' | Passing | DiceAni0 | DiceAni1 | PlayEventAni) ;;
    Guide) printf 'tap Guide,clickArea\n' >&4 ;;
    Gameroom | Wheel | Slot) printf 'tap %s,viewNode,closeBtn\n' "$cover" >&4 ;;
    # A placed prop's page hides the event's button and takes a tap anywhere.
    RandomEvent)
      if grep -Eo '\[Error\] \[Input\] tap refused at .*' "$work/client.err" | tail -n 2 | grep -q 'doubleBtn (hidden'; then
        printf 'tap RandomEvent\n' >&4
      else
        printf 'tap RandomEvent,rootNode,doubleBtn\n' >&4
      fi ;;
    *) printf 'tap %s,closeBtn\n' "$cover" >&4 ;;
  esac
}

# tap_dice [LEFT]: taps the dice button until a tap is taken (with LEFT: until the server
# has seen the roll to LEFT dice left); a tap refused while a turn still holds the input
# is tried again, and one refused under a window is tried again once that window is
# answered. A dump after each tap marks that it has been handled.
tap_dice() {
  local refused dumps _
  for _ in $(seq 300); do
    if [ -n "${1:-}" ] && grep -Eq "rolls .* dice left $1\$" "$work/server.err"; then
      return 0
    fi
    refused=$(count "$work/client.err" 'tap refused')
    dumps=$(count "$work/client.out" '^Root component')
    printf 'tap %s\ndump\n' "$dice" >&4
    poll_count "$work/client.out" '^Root component' "$((dumps + 1))" || return 1
    if [ "$(count "$work/client.err" 'tap refused')" -eq "$refused" ]; then
      [ -z "${1:-}" ] && return 0
    else
      close_cover
    fi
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
  tap_dice "$left" || fail "the dice button did not take a tap for the roll to $left dice"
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
