#!/usr/bin/env bash
# An archive index that is there but fails to open (an I/O error from a
# network share, put in with strace on the index's path): SAVE never
# offers to create it, which would replace every record, but names the
# error in a box and asks for another path; the index is left as it was.
E2E_NAME=archive_open_error
. "$(dirname "$0")/lib.bash"
need_built "$QX71" "$BUILD/QX71OVL1.OVL" "$BUILD/QX71OVL2.OVL" "$BUILD/QX71.HLP"
command -v strace >/dev/null || { echo "$E2E_NAME: strace is not installed (skipped)"; exit 77; }
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

bench=$work/bench
mkdir -p "$bench"
cp "$BUILD/QX71OVL1.OVL" "$BUILD/QX71OVL2.OVL" "$BUILD/QX71.HLP" "$bench/"
# An archive of 40 radios in the program's folder (the archive path of a
# first start).
cp "$QX71_SOURCE_DIR/tests/screens/files/QX71M.DBF" "$bench/"
cp "$bench/QX71M.DBF" "$work/index.before"
{
  qxs_first_start
  qxs_read
  cat <<'QXS'
key F7
until "Archive File Cannot Be Opened:"
until "Disk read error"
key F2
until "Enter Path Name."
key F10
until "GET / SAVE MENU"
quit
QXS
} >"$bench/save.qxs"
(cd "$bench" && strace -f -qq -o /dev/null -P "$bench/QX71M.DBF" -e trace=openat \
   -e inject=openat:error=EIO:when=1 "$QX71" --script save.qxs --virtual-time --com1 sim --drive C="$bench" >"$work/out" 2>&1) || {
  cat "$work/out"
  fail "the session failed"
}
grep -q "Archive File Does NOT exist" "$work/out" && fail "the creation was offered"
cmp -s "$bench/QX71M.DBF" "$work/index.before" || fail "the index changed"
echo "$E2E_NAME: ok"
