#!/usr/bin/env bash
# assetgen keeps to its asset root: a table row that names a path up the tree stops the
# run before anything is written, and a manifest line that leads out of the root (an
# older run's, or one put there by hand) is never removed.
# Usage: confines.sh ASSETGEN
set -euo pipefail
gen=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $1" >&2; exit 1; }

mkdir -p "$work/src/Pic" "$work/tables" "$work/shipped/Sound" "$work/out"
layout=$work/src/Pic/Pic_fui.bytes
printf '<package name="Pic">\n<component name="Page" width="10" height="10"/>\n<image name="logo" width="4" height="4" file="logo.png"/>\n</package>\n' >"$layout"
run() {
  "$gen" --out-dir "$work/out" --manifest "$work/list.txt" --shipped "$work/shipped" \
    --tables "$work/tables" "$layout"
}

# A shipped file beside the root, as the source tree's assets sit beside the build's.
echo real >"$work/shipped/Sound/theme.mp3"
printf 'id,type,key,voice\n1,3,0,../../../../../shipped/Sound/theme.mp3\n' >"$work/tables/VoiceDB.csv"
if run 2>"$work/err"; then fail "a row up the tree was planned"; fi
grep -q "leaves the asset root" "$work/err" || fail "the refusal does not say why: $(cat "$work/err")"
[ "$(cat "$work/shipped/Sound/theme.mp3")" = real ] || fail "the shipped file was overwritten"

# The manifest of an earlier run names files outside the root; none of them goes.
rm "$work/tables/VoiceDB.csv"
echo keep >"$work/victim"
printf '%s\n' "Assets/Res/../../../victim" "$work/victim" "Assets/Res/../../../shipped/Sound/theme.mp3" \
  "Assets/Res/UI/Pic/Pic_old.png" >"$work/list.txt"
mkdir -p "$work/out/Assets/Res/UI/Pic"
echo stand-in >"$work/out/Assets/Res/UI/Pic/Pic_old.png"
run 2>"$work/err" || fail "the run stopped: $(cat "$work/err")"
[ "$(cat "$work/victim")" = keep ] || fail "a file outside the root was removed"
[ "$(cat "$work/shipped/Sound/theme.mp3")" = real ] || fail "the shipped file was removed"
grep -q "is not below the asset root; left alone" "$work/err" || fail "the manifest's odd lines are not named"
[ ! -e "$work/out/Assets/Res/UI/Pic/Pic_old.png" ] || fail "the old stand-in below the root stayed"
grep -qx "Assets/Res/UI/Pic/Pic_logo.png" "$work/list.txt" || fail "the new manifest lacks the logo"
echo "assetgen confines: ok"
