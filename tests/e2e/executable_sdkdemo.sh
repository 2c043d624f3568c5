#!/usr/bin/env bash
# The SDK test screen through the executable: --sdk-demo opens it instead of the game
# (no web host needed), the input script presses its buttons by name and dump prints its
# log, here written by the desktop substitute of the plug-in.
# Usage: executable_sdkdemo.sh DICEBOARD
set -euo pipefail
client=$1
server=
source "$(dirname "$0")/executable_common.sh"

"$client" --help >"$work/help.out"
grep -q -- '--sdk-demo' "$work/help.out" || fail "--help does not name --sdk-demo" help

cat >"$work/input" <<'INPUT'
waitfor SDKDemoUI,btnShowBanner
tap SDKDemoUI,btnShowBanner
tap SDKDemoUI,btnHasInterstitial
tap SDKDemoUI,btnShowVideo
tap SDKDemoUI,pMaxAllConfigBtn
tap SDKDemoUI,onAdjustPrivateEventBtn
dump
tap SDKDemoUI,pMaxCustomTestBtn
dump
tap SDKDemoUI,noSuchBtn
quit
INPUT
status=0
"$client" --sdk-demo --data-dir "$work/data" --input "$work/input" \
  >"$work/client.out" 2>"$work/client.err" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"

# The first dump: the buttons and the log so far, its line breaks escaped.
grep -q '^SDKDemoUI node$' "$work/client.out" || fail "no screen in the dump"
grep -q '^  pMaxCustomTestBtn button$' "$work/client.out" || fail "no buttons in the dump"
if grep -q '^  toast ' "$work/client.out"; then fail "the hidden toast line was dumped"; fi
expected='  logText text "\x0ainit success'
expected+='\x0ashow banner'
expected+='\x0a[BannerAdListener] onBannerShow: editor'
expected+='\x0a[BannerAdListener] onBannerClicked: editor'
expected+='\x0aHasInterstitialAd + True'
expected+='\x0ashowRewardedVideoAd'
expected+='\x0a[RewardedVideoAdListener] onRewardedVideoAdPlayStart: game'
expected+='\x0a[RewardedVideoAdListener] onRewardedVideoAdPlayClicked: game'
expected+='\x0a[RewardedVideoAdListener] onReward: game'
expected+='\x0a[RewardedVideoAdListener] onRewardedVideoAdClosed: game'
expected+='\x0aonPMaxAllConfigBtnClick:'
expected+='\x0a编辑器模式-无配置'
expected+='\x0astuff_homepage,stuff_impression,stuff_click,stuff_get_success'
grep -qF -- "$expected" "$work/client.out" || fail "the first log is not the one expected"
# The substitute logged the cash-out page events it was given.
[ "$(grep -c 'LogEvent name stuff_' "$work/client.err")" -eq 7 ] ||
  fail "not seven cash-out page events"

# The second dump: the custom test cleared the log first.
grep -qxF -- '  logText text "\x0acustom test:"' "$work/client.out" ||
  fail "the custom test did not clear the log"
grep -qF 'tap: nothing at SDKDemoUI,noSuchBtn' "$work/client.err" ||
  fail "a tap on a missing button was not reported"

# A bad SDK switch is refused before the screen starts.
status=0
"$client" --sdk-demo --sdk-switch sometimes --data-dir "$work/data" \
  >"$work/bad.out" 2>"$work/bad.err" || status=$?
[ "$status" -eq 2 ] || fail "a bad --sdk-switch gave status $status" bad
echo "executable sdk demo: ok"
