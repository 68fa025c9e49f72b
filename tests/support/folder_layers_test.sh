#!/bin/sh
# The folder check of the build, on libraries made here: three folders
# bottom, middle (links bottom) and top (links middle), and a folder aside
# that links only bottom.
#   folder_layers_test.sh CHECK CXX AR NM
set -u
check=$1 cxx=$2 ar=$3 nm=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failed=0
fail() { echo "FAIL: $*"; failed=1; }

object() {  # NAME SOURCE
  printf '%s\n' "$2" >"$1.cpp"
  "$cxx" -c -o "$1.o" "$1.cpp" || { echo "cannot compile $1"; exit 1; }
}
object bottom 'int Bottom() { return 1; }'
object middle 'int Bottom(); int Middle() { return Bottom() + 1; }'
object top 'int Middle(); int Bottom(); int Top() { return Middle() + Bottom(); }'
object aside 'int Bottom(); int Aside() { return Bottom(); }'
# Calls against the layers: a function of a folder above, a table of it, a
# folder aside.
object bottom_up 'int Top(); int BottomUp() { return Top(); }'
object middle_aside 'int Aside(); int MiddleAside() { return Aside(); }'
object bottom_table 'extern const int kMiddleTable[1]; int BottomTable() { return kMiddleTable[0]; }'
object middle_table 'extern const int kMiddleTable[1] = {3};'

library() {  # NAME OBJECT...
  name=$1; shift
  rm -f "lib$name.a"
  "$ar" rcs "lib$name.a" "$@"
}
graph() {
  t=$(printf '\t')
  {
    echo "bottom${t}$work/libbottom.a${t}"
    echo "middle${t}$work/libmiddle.a${t}bottom"
    echo "top${t}$work/libtop.a${t}middle"
    echo "aside${t}$work/libaside.a${t}bottom"
  } >graph.txt
}
graph

# case: the objects of each library, what the check must say
run_case() {  # WHAT EXPECT BOTTOM MIDDLE TOP ASIDE [PATTERN]
  what=$1 expect=$2
  library bottom $3; library middle $4; library top $5; library aside $6
  rm -f ok.stamp
  sh "$check" "$nm" graph.txt ok.stamp 2>out.txt
  rc=$?
  if [ "$expect" = pass ]; then
    [ $rc -eq 0 ] && [ -e ok.stamp ] || fail "$what: refused ($(cat out.txt))"
    [ -s out.txt ] && fail "$what: said $(cat out.txt)"
  else
    [ $rc -ne 0 ] || fail "$what: passed"
    [ -e ok.stamp ] && fail "$what: left its stamp"
    grep -q -- "$7" out.txt || fail "$what: did not name it ($(cat out.txt))"
  fi
}
run_case "each folder on those below it, through two links" pass \
  bottom.o "middle.o middle_table.o" top.o aside.o
run_case "a call up two folders" fail \
  "bottom.o bottom_up.o" "middle.o middle_table.o" top.o aside.o \
  "libbottom.a\[bottom_up.o\] in bottom calls Top(), which top defines"
run_case "a table of the folder above" fail \
  "bottom.o bottom_table.o" "middle.o middle_table.o" top.o aside.o \
  "bottom_table.o\] in bottom calls kMiddleTable, which middle defines"
run_case "a folder aside" fail \
  bottom.o "middle.o middle_aside.o" top.o aside.o \
  "middle_aside.o\] in middle calls Aside(), which aside defines"

[ $failed -eq 0 ] && echo "folder check: all cases as expected"
exit $failed
