#!/bin/sh
# The folder check of the build, on libraries made here: three folders
# bottom, middle (links bottom) and top (links middle), and a folder aside
# that links only bottom; then a module file beside them, and the include
# check on a tree of those folders.
#   folder_layers_test.sh CHECK CXX AR NM INCLUDE_CHECK
set -u
check=$1 cxx=$2 ar=$3 nm=$4 include_check=$5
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

# A module file is an activity on top of middle: it may call what middle
# and bottom define, never what top does (as an editor module calling the
# top folder's RunProgram).
object module_down 'int Middle(); int Bottom(); int ModuleEntry() { return Middle() + Bottom(); }'
object module_up 'int Top(); int ModuleEntry() { return Top(); }'
module_case() {  # WHAT EXPECT OBJECT [PATTERN]
  "$cxx" -shared -o module.so "$3" || { echo "cannot link the module"; exit 1; }
  library bottom bottom.o; library middle middle.o middle_table.o; library top top.o; library aside aside.o
  graph
  printf 'module\t%s\tmiddle\n' "$work/module.so" >>graph.txt
  rm -f ok.stamp
  sh "$check" "$nm" graph.txt ok.stamp 2>out.txt
  rc=$?
  if [ "$2" = pass ]; then
    [ $rc -eq 0 ] && [ -e ok.stamp ] || fail "$1: refused ($(cat out.txt))"
  else
    [ $rc -ne 0 ] || fail "$1: passed"
    [ -e ok.stamp ] && fail "$1: left its stamp"
    grep -q -- "$4" out.txt || fail "$1: did not name it ($(cat out.txt))"
  fi
}
"$cxx" -fPIC -c -o module_down.o module_down.cpp && "$cxx" -fPIC -c -o module_up.o module_up.cpp ||
  { echo "cannot compile the modules"; exit 1; }
module_case "a module on the folders below it" pass module_down.o
module_case "a module calling the top folder" fail module_up.o \
  "module.so in module calls Top(), which top defines"
graph

# The include check.  What the symbol tables cannot show: an inline
# function, an inline variable, a template or a virtual function of a higher
# folder is compiled into the lower folder's own objects (or called through
# a table), so only the include says it.  Each case is one file of bottom
# including a header of top.
tree=$work/tree
mkdir -p "$tree/src/bottom" "$tree/src/middle" "$tree/src/top" "$tree/src/aside"
put() { printf '%s\n' "$2" >"$tree/src/$1"; }
put bottom/bottom.h 'int Bottom();'
put bottom/bottom.cpp '#include "bottom/bottom.h"
int Bottom() { return 1; }'
put bottom/flags.h 'constexpr int kFlag = 1;'
put middle/middle.h '#include "bottom/bottom.h"
int Middle();'
put middle/middle.cpp '#include "middle/middle.h"
#include "bottom/flags.h"
int Middle() { return Bottom() + kFlag; }'
put top/top.h '#include "middle/middle.h"
inline int TopInline() { return Middle() + 1; }
inline int kTopTable = 7;
template <typename T> T TopTwice(T v) { return v + v; }
struct TopView { virtual ~TopView() = default; virtual int Draw() { return 3; } };
int Top();'
put top/top.cpp '#include "top/top.h"
int Top() { return TopInline(); }'
put aside/aside.h 'int Aside();'
put aside/aside.cpp '#include "aside/aside.h"
#include "bottom/bottom.h"
int Aside() { return Bottom(); }'
t=$(printf '\t')
{
  echo "bottom${t}-${t}"
  echo "middle${t}-${t}bottom"
  echo "top${t}-${t}middle"
  echo "aside${t}-${t}bottom"
} >igraph.txt
s=$tree/src
include_sources() {  # [another file of bottom]
  {
    echo "bottom${t}$s/bottom${t}$s/bottom/bottom.cpp${1:+ $1}"
    echo "middle${t}$s/middle${t}$s/middle/middle.cpp"
    echo "top${t}$s/top${t}$s/top/top.cpp"
    echo "aside${t}$s/aside${t}$s/aside/aside.cpp"
  } >isources.txt
}
include_sources
include_case() {  # WHAT EXPECT [PATTERN]
  rm -f iok.stamp
  sh "$include_check" "$tree" igraph.txt isources.txt iok.stamp 2>out.txt
  rc=$?
  if [ "$2" = pass ]; then
    [ $rc -eq 0 ] && [ -e iok.stamp ] || fail "$1: refused ($(cat out.txt))"
    [ -s out.txt ] && fail "$1: said $(cat out.txt)"
  else
    [ $rc -ne 0 ] || fail "$1: passed"
    [ -e iok.stamp ] && fail "$1: left its stamp"
    grep -q -- "$3" out.txt || fail "$1: did not name it ($(cat out.txt))"
  fi
}
include_case "each folder includes those below it" pass
# One file of bottom at a time, using top through its header.
for use in "TopInline()" "kTopTable" "TopTwice(2)" "TopView().Draw()"; do
  put bottom/uses_top.cpp "#include \"top/top.h\"
int UsesTop() { return $use; }"
  include_sources "$s/bottom/uses_top.cpp"
  include_case "bottom using $use of top" fail \
    "src/bottom/uses_top.cpp:1 in bottom includes \"top/top.h\", which top holds"
  rm -f "$tree/src/bottom/uses_top.cpp"
done
include_sources
# Through a header of its own, up two folders, and aside.
put bottom/bottom.h '#include "top/top.h"
int Bottom();'
include_case "a header of bottom including top" fail \
  "src/bottom/bottom.h:1 in bottom includes \"top/top.h\", which top holds"
put bottom/bottom.h 'int Bottom();'
put middle/middle.cpp '#include "middle/middle.h"
#include "aside/aside.h"
int Middle() { return Bottom() + Aside(); }'
include_case "a folder aside" fail \
  "src/middle/middle.cpp:2 in middle includes \"aside/aside.h\", which aside holds"
put middle/middle.cpp '#include "middle/middle.h"
int Middle() { return Bottom(); }'
# A folder is one library, wholly a core or wholly screens: a second
# library in it is refused (its headers could not say whose they are).
include_sources
printf '%s\n' "middle_screens${t}$s/middle${t}$s/middle/middle.cpp" >>isources.txt
include_case "two libraries in one folder" fail \
  "two libraries in one folder: src/middle holds middle and middle_screens"
include_sources
include_case "the tree put back" pass

[ $failed -eq 0 ] && echo "folder check: all cases as expected"
exit $failed
