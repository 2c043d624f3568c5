#!/usr/bin/env bash
# Checks the built static libraries against the layer list of the README's "Layers"
# bullet: a library's object code refers only to symbols defined in its own layer or in
# the layers below it, and no two libraries refer to each other, directly or round a
# loop.
#
# Usage: check_layers.sh README SRC_DIR FOLDER:LIBRARY.a...
#   README     the file whose "- Layers" bullet holds the list
#   SRC_DIR    the folders the list names are folders of SRC_DIR (platform's under
#              SRC_DIR/platform); a name without its folder is an error
#   FOLDER:LIB each library with the folder (relative to SRC_DIR) its sources are in
#
# The list is the bullet's first code span that holds "<": layers lowest first,
# separated by "<", the folders of one layer separated by "," or "+". A later code span
# "NAME: a < b, c < ..." orders the libraries inside folder NAME (by their subfolder)
# the same way. Only the project's own symbols (namespace diceboard) count, so the
# standard library, which every library also instantiates, plays no part.
set -euo pipefail

if [ $# -lt 3 ]; then
  echo "usage: $0 README SRC_DIR FOLDER:LIBRARY.a..." >&2
  exit 2
fi
readme=$1
src=$2
shift 2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# ---- the list ----------------------------------------------------------------------

# The bullet, its continuation lines joined.
awk '
  /^- Layers/ { on = 1; printf "%s", $0; next }
  on && /^  / { sub(/^ +/, " "); printf "%s", $0; next }
  on { exit }
' "$readme" >"$work/bullet"
if [ ! -s "$work/bullet" ]; then
  echo "layers: $readme has no \"- Layers\" bullet" >&2
  exit 2
fi

# One line per code span that holds "<".
grep -o '`[^`]*<[^`]*`' "$work/bullet" | tr -d '`' | grep '[a-z]' >"$work/spans" || true
if [ ! -s "$work/spans" ]; then
  echo "layers: the Layers bullet of $readme has no list (a code span with \"<\")" >&2
  exit 2
fi

# ranks: "folder major minor" for every folder named; a sub-list's folders are
# NAME/sub with NAME's major rank.
awk '
  function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
  NR == 1 {
    n = split($0, layers, "<")
    for (i = 1; i <= n; i++) {
      m = split(layers[i], names, /[,+]/)
      for (j = 1; j <= m; j++) {
        name = trim(names[j])
        if (name == "") { print "layers: an empty name in the list" > "/dev/stderr"; bad = 1 }
        major[name] = i
        print name, i, 0
      }
    }
    next
  }
  {
    colon = index($0, ":")
    if (colon == 0) { next }
    parent = trim(substr($0, 1, colon - 1))
    if (!(parent in major)) {
      print "layers: the sub-list names " parent ", which the list does not" > "/dev/stderr"
      bad = 1
      next
    }
    n = split(substr($0, colon + 1), layers, "<")
    for (i = 1; i <= n; i++) {
      m = split(layers[i], names, /[,+]/)
      for (j = 1; j <= m; j++) {
        print parent "/" trim(names[j]), major[parent], i
      }
    }
  }
  END { exit bad }
' "$work/spans" >"$work/ranks"

status=0
while read -r folder _ _; do
  if [ ! -d "$src/$folder" ]; then
    echo "layers: the list names $folder, which is no folder of $src" >&2
    status=1
  fi
done <"$work/ranks"

# ---- the libraries' symbols ------------------------------------------------------

: >"$work/libs"
: >"$work/defined"
: >"$work/undefined"
for spec in "$@"; do
  folder=${spec%%:*}
  archive=${spec#*:}
  lib=$(basename "$archive" .a)
  lib=${lib#lib}
  # The library's rank: its folder's, else its parent folder's (platform/uikit for a
  # library in platform/uikit/format) down to the top folder.
  rank=""
  probe=$folder
  while [ -n "$probe" ]; do
    rank=$(awk -v f="$probe" '$1 == f { print $2, $3; exit }' "$work/ranks")
    [ -n "$rank" ] && break
    [ "${probe%/*}" = "$probe" ] && break
    probe=${probe%/*}
  done
  if [ -z "$rank" ]; then
    echo "layers: $lib (src/$folder) is in no layer of the list in $readme" >&2
    status=1
    continue
  fi
  if [ "$probe" != "$folder" ] && grep -q "^$probe/" "$work/ranks"; then
    echo "layers: $lib (src/$folder) is missing from the list of $probe in $readme" >&2
    status=1
    continue
  fi
  if [ ! -f "$archive" ]; then
    echo "layers: $archive is not built" >&2
    status=1
    continue
  fi
  echo "$lib $folder $rank" >>"$work/libs"
  # POSIX format: "name type [value size]"; archive members' headers end in ":".
  nm -g -P --defined-only "$archive" |
    awk '$NF !~ /:$/ && $1 ~ /9diceboard/ { print $1, $2 }' | sort -u >"$work/all.$lib"
  nm -g -P --undefined-only "$archive" |
    awk '$NF !~ /:$/ && $1 ~ /9diceboard/ { print $1 }' | sort -u >"$work/und.$lib"
  # Who defines a symbol: the library with its one strong definition. Weak ones (inline
  # functions, template instances, inline variables) are copies that every user may emit.
  awk -v lib="$lib" '$2 !~ /^[WVuwv]$/ { print $1, lib }' "$work/all.$lib" >>"$work/defined"
  # What a member needs from another member of the same library is no outside call.
  awk '{ print $1 }' "$work/all.$lib" | sort -u |
    comm -23 "$work/und.$lib" - | awk -v lib="$lib" '{ print lib, $1 }' >>"$work/undefined"
done

# ---- calls between libraries -----------------------------------------------------

# edges: "from to count symbol" for every pair of libraries where `from` refers to a
# symbol that `to` defines (symbol: the first one, for the message).
awk '
  FILENAME == ARGV[1] { providers[$1] = providers[$1] " " $2; next }
  {
    if (!($2 in providers)) { next }
    n = split(providers[$2], to, " ")
    for (i = 1; i <= n; i++) {
      key = $1 " " to[i]
      if (!(key in count)) { first[key] = $2 }
      count[key]++
    }
  }
  END { for (key in count) { print key, count[key], first[key] } }
' "$work/defined" "$work/undefined" | sort >"$work/edges"

# Upward calls: to a higher layer, or inside a sub-listed folder to a higher sub-layer.
awk '
  FILENAME == ARGV[1] { folder[$1] = $2; major[$1] = $3; minor[$1] = $4; next }
  {
    from = $1; to = $2
    up = major[to] > major[from] || \
         (major[to] == major[from] && minor[to] > 0 && minor[from] > 0 && minor[to] > minor[from])
    if (up) { print from, folder[from], to, folder[to], $3, $4 }
  }
' "$work/libs" "$work/edges" >"$work/upward"
while read -r from ffolder to tfolder count symbol; do
  echo "layers: $from (src/$ffolder) calls $count symbol(s) of the higher $to (src/$tfolder)," \
    "such as $(echo "$symbol" | c++filt)" >&2
  status=1
done <"$work/upward"

# Two libraries that call each other.
awk '{ seen[$1 " " $2] = $4 } END {
  for (key in seen) {
    split(key, p, " ")
    back = p[2] " " p[1]
    if (p[1] < p[2] && (back in seen)) { print p[1], p[2], seen[key], seen[back] }
  }
}' "$work/edges" >"$work/mutual"
while read -r a b ab ba; do
  echo "layers: $a and $b call each other: $(echo "$ab" | c++filt) and" \
    "$(echo "$ba" | c++filt)" >&2
  status=1
done <"$work/mutual"

# Longer loops.
if ! awk '{ print $1, $2 }' "$work/edges" | tsort >/dev/null 2>"$work/loops"; then
  echo "layers: the calls between the libraries go round a loop:" >&2
  grep -v 'input contains a loop' "$work/loops" | sed 's/^tsort: /  /' >&2
  status=1
fi

if [ "$status" -eq 0 ]; then
  echo "layers: $(wc -l <"$work/libs") libraries, $(wc -l <"$work/edges") pairs of them with calls," \
    "none upward, no loop"
fi
exit "$status"
