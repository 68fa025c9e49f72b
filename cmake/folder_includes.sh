#!/bin/sh
# Run by the build beside the folder check: every file of a folder library
# (its sources and the headers it holds) may include only headers of its own
# library and of the libraries below it.  The symbol tables cannot show
# everything that crosses a layer: an inline function, an inline variable or
# a template of a higher folder is compiled into the lower one's own
# objects, and a call through a virtual function names no symbol at all;
# each of them needs the higher folder's header.
#   folder_includes.sh ROOT GRAPH SOURCES STAMP
# GRAPH is the folder check's (name, file, the libraries it links); SOURCES
# has one line per library, apart by tabs: its name, its folder, its .cpp
# files (apart by blanks).  A folder is one library, wholly a core or wholly
# screens: a second library in a folder is refused, and a header belongs to
# its folder's library.  Includes are looked for beside the file, then
# under ROOT/src and ROOT; one found nowhere (a system or generated header)
# is not the check's.  Every such include is named; the stamp is written
# only when there is none.
set -eu
root=$1 graph=$2 sources=$3 stamp=$4
rm -f "$stamp"
files=$(mktemp)
includes=$(mktemp)
findings=$(mktemp)
trap 'rm -f "$files" "$includes" "$findings"' EXIT
tab=$(printf '\t')

# "library<TAB>file" for every source and header of every library.
while IFS=$tab read -r name dir list; do
  [ -n "$name" ] || continue
  for f in $list; do printf '%s\t%s\n' "$name" "$f"; done
  for h in "$dir"/*.h; do
    [ -e "$h" ] || continue
    printf '%s\t%s\t%s\n' "header" "$h" "$dir"
  done
done <"$sources" >"$files"

# "file<TAB>line<TAB>included path as written" for each quoted include.
cut -f2 "$files" | sort -u | while read -r f; do
  grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$f" /dev/null |
    sed -n 's/^\([^:]*\):\([0-9]*\):[^"]*"\([^"]*\)".*/\1\t\2\t\3/p'
done >"$includes"

# Where each include resolves (beside the file, then src/, then the root).
resolved=$(mktemp)
trap 'rm -f "$files" "$includes" "$findings" "$resolved"' EXIT
while IFS=$tab read -r f line path; do
  target=
  for base in "${f%/*}" "$root/src" "$root"; do
    if [ -e "$base/$path" ]; then target=$base/$path; break; fi
  done
  [ -n "$target" ] && printf '%s\t%s\t%s\t%s\n' "$f" "$line" "$path" "$target"
done <"$includes" >"$resolved"

awk -F '\t' -v graph="$graph" -v sources="$sources" -v files="$files" -v root="$root/" '
  BEGIN {
    while ((getline line < graph) > 0) {
      n = split(line, f, "\t")
      if (n < 2) continue
      links[f[1]] = (n >= 3) ? f[3] : ""
    }
    # The library of each folder.
    while ((getline line < sources) > 0) {
      n = split(line, f, "\t")
      if (n < 2) continue
      if (f[2] in folderlib && folderlib[f[2]] != f[1]) {
        d = f[2]; if (index(d, root) == 1) d = substr(d, length(root) + 1)
        printf "two libraries in one folder: %s holds %s and %s\n", d, folderlib[f[2]], f[1]
      }
      folderlib[f[2]] = f[1]
    }
    while ((getline line < files) > 0) {
      n = split(line, f, "\t")
      if (f[1] == "header") { if (f[3] in folderlib) owner[f[2]] = folderlib[f[3]]; continue }
      owner[f[2]] = f[1]
    }
  }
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
    file = $1; line = $2; path = $3; target = $4
    if (!(file in owner) || !(target in owner)) next
    if (reaches(owner[file], owner[target])) next
    shown = file; if (index(shown, root) == 1) shown = substr(shown, length(root) + 1)
    printf "upward include: %s:%s in %s includes \"%s\", which %s holds\n", shown, line, owner[file], path, owner[target]
  }
' "$resolved" | sort -u >"$findings"

if [ -s "$findings" ]; then
  cat "$findings" >&2
  echo "A folder may include only the headers of the folders below it (CMakeLists.txt, qx71_folder)." >&2
  exit 1
fi
: >"$stamp"
