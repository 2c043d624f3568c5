#!/usr/bin/env bash
# assetgen run again over changed sources: a picture that the shipped tree gains is
# left as the build copied it (no stand-in over it, and it is not removed), and a
# stand-in that no layout asks for any more is removed.
# Usage: reruns.sh ASSETGEN
set -euo pipefail
gen=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $1" >&2; exit 1; }

layout=$work/src/Pic/Pic_fui.bytes
mkdir -p "$work/src/Pic" "$work/shipped"
write_layout() {
  printf '<package name="Pic">\n<component name="Page" width="10" height="10"/>\n%s</package>\n' \
    "$1" >"$layout"
}
run() {
  "$gen" --out-dir "$work/out" --manifest "$work/list.txt" --shipped "$work/shipped" "$layout"
}
logo=Assets/Res/UI/Pic/Pic_logo.png
icon=Assets/Res/UI/Pic/Pic_icon.png

write_layout '<image name="logo" width="4" height="4" file="logo.png"/>
<image name="icon" width="2" height="2" file="icon.png"/>
'
run
grep -qx "$logo" "$work/list.txt" || fail "no stand-in listed for the logo"
[ "$(head -c 4 "$work/out/$logo" | tail -c 3)" = PNG ] || fail "the logo's stand-in is no PNG"

# The shipped tree gains the real logo, which the build copies into the asset root.
mkdir -p "$work/shipped/UI/Pic"
echo real >"$work/shipped/UI/Pic/Pic_logo.png"
cp "$work/shipped/UI/Pic/Pic_logo.png" "$work/out/$logo"
run
[ "$(cat "$work/out/$logo")" = real ] || fail "the shipped logo was replaced or removed"
! grep -qx "$logo" "$work/list.txt" || fail "the shipped logo is still listed as a stand-in"

# The icon leaves the layout: its stand-in goes.
write_layout '<image name="logo" width="4" height="4" file="logo.png"/>
'
run
[ ! -e "$work/out/$icon" ] || fail "the icon's stand-in stayed"
[ "$(cat "$work/out/$logo")" = real ] || fail "the shipped logo went with the icon"
echo "assetgen reruns: ok"
