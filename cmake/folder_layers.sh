#!/bin/sh
# Run by the build before `qx71` is linked: every folder library may call
# only itself and the folders below it.  A static link cannot see this by
# itself: a lower folder's call into a higher one resolves whenever the
# higher folder's object is in the program anyway, so the check reads the
# libraries' symbol tables instead.
#   folder_layers.sh NM GRAPH STAMP
# GRAPH has one line per library, its fields apart by tabs: its name, its
# file, the names of the libraries it links directly (apart by blanks).  A symbol that a library leaves undefined and
# another library defines (strongly) must come from one reachable through
# those links.  Every such call is named; the stamp is written only when
# there is none.
set -eu
nm=$1 graph=$2 stamp=$3
rm -f "$stamp"
symbols=$(mktemp)
findings=$(mktemp)
trap 'rm -f "$symbols" "$findings"' EXIT
tab=$(printf '\t')
while IFS=$tab read -r name file rest; do
  [ -n "$name" ] || continue
  # POSIX form, one line a symbol with its archive member: "lib[obj]: sym T ..."
  listing=$(cd "$(dirname "$file")" && "$nm" -A -P -g "$(basename "$file")") ||
    { echo "$nm could not list the symbols of $file" >&2; exit 1; }
  printf '%s\n' "$listing" | sed "s/^/$name /" >>"$symbols"
done <"$graph"

awk -v graph="$graph" '
  BEGIN {
    while ((getline line < graph) > 0) {
      n = split(line, f, "\t")
      if (n < 2) continue
      links[f[1]] = (n >= 3) ? f[3] : ""
    }
  }
  # Whether `to` is `from` or reachable from it through the links.
  function reaches(from, to,    k, n, d, i) {
    if (from == to) return 1
    k = from SUBSEP to
    if (k in memo) return memo[k]
    memo[k] = 0
    n = split(links[from], d, " ")
    for (i = 1; i <= n; i++) if (reaches(d[i], to)) { memo[k] = 1; break }
    return memo[k]
  }
  {
    lib = $1; member = $2; sym = $3; type = $4
    sub(/:$/, "", member)
    if (type == "U") { ucount++; ulib[ucount] = lib; umember[ucount] = member; usym[ucount] = sym }
    else if (type ~ /^[TDBRGS]$/ && !(sym in owner)) owner[sym] = lib
  }
  END {
    for (i = 1; i <= ucount; i++) {
      s = usym[i]
      if (!(s in owner) || reaches(ulib[i], owner[s])) continue
      printf "upward call: %s in %s calls %s, which %s defines\n", umember[i], ulib[i], s, owner[s]
    }
  }
' "$symbols" >"$findings"

if [ -s "$findings" ]; then
  if command -v c++filt >/dev/null 2>&1; then c++filt <"$findings" >&2; else cat "$findings" >&2; fi
  echo "A folder may call only the folders below it (CMakeLists.txt, qx71_folder)." >&2
  exit 1
fi
: >"$stamp"
