#!/usr/bin/env bash
# A technician without write access to the archive folder: SAVE offers to
# create the missing index, the creation fails, and the program says why
# once, in a box, and asks for another path (nothing written raw over the
# screen, no creation box again and again).  Run as an unprivileged user,
# since root may write anywhere.
E2E_NAME=archive_unwritable
. "$(dirname "$0")/lib.bash"
need_built "$QX71" "$BUILD/QX71OVL1.OVL" "$BUILD/QX71OVL2.OVL" "$BUILD/QX71.HLP"
command -v setpriv >/dev/null || { echo "$E2E_NAME: setpriv is not installed (skipped)"; exit 77; }
as_nobody=()
if [ "$(id -u)" = 0 ]; then as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi

bench=$work/bench
mkdir -p "$bench/ARCH"
cp "$BUILD/QX71OVL1.OVL" "$BUILD/QX71OVL2.OVL" "$BUILD/QX71.HLP" "$bench/"
chmod 755 "$work"
chmod 777 "$bench"
chmod 555 "$bench/ARCH"
{
  qxs_setup_paths 'C:\ARCH'
  qxs_read
  cat <<'QXS'
key F7
until "Archive File Does NOT exist"
key F2
until "Archive File Not Created:"
until "File access denied"
key F2
until "Enter Path Name."
expect 2 7 "Archive Path: C:\ARCH"
snap
key F10
until "GET / SAVE MENU"
quit
QXS
} >"$bench/save.qxs"
chmod 644 "$bench/save.qxs"
(cd "$bench" && "${as_nobody[@]}" "$QX71" --script save.qxs --virtual-time --com1 sim >"$work/out" 2>&1) || {
  cat "$work/out"
  fail "the session failed"
}
if grep -q "File not created" "$work/out"; then
  cat "$work/out"
  fail "the creation error was written over the screen"
fi
[ -z "$(ls -A "$bench/ARCH")" ] || fail "something was written into the folder"
echo "$E2E_NAME: ok"
