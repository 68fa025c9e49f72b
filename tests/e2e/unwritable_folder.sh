#!/usr/bin/env bash
# A bench folder the user may not write in, tried as a user without root
# rights (root writes anywhere): the program starts there all the same,
# says once after the title screen that printing to QX71.PRN will fail and
# why, and a print job then ends "Print Aborted." with the file's error;
# F8 SAVE says "Configuration NOT Saved.".  A printer file the user names
# with --lpt1 that cannot be written is still refused at start.
E2E_NAME=unwritable_folder
. "$(dirname "$0")/lib.bash"
need_built "$QX71"
command -v setpriv >/dev/null || { echo "$E2E_NAME: setpriv is not installed (skipped)"; exit 77; }
nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
nobody true 2>/dev/null || { echo "$E2E_NAME: cannot change user here (skipped)"; exit 77; }
nobody test -x "$QX71" || { echo "$E2E_NAME: $QX71 is not reachable for another user (skipped)"; exit 77; }

chmod 755 "$work"
bench=$work/bench
mkdir "$bench"
for f in QX71OVL1.OVL QX71OVL2.OVL QX71.HLP; do [ -f "$BUILD/$f" ] && cp "$BUILD/$f" "$bench/"; done
{
  cat <<'QXS'
until "SERVICE SOFTWARE CONFIGURATION MENU"
key F3
until "CONFIGURE COMPUTER"
key F8
expect 42 4 "Configuration NOT Saved."
key F10
until "SERVICE SOFTWARE CONFIGURATION MENU"
key F10
until "Press Any Key To Continue"
key Enter
until "Printing Will Fail:"
until "QX71.PRN: Permission denied"
until "Print Jobs Will Be Aborted."
key F2
until "Select Function Key F1 - F10."
key F9
until "SERVICE SOFTWARE CONFIGURATION MENU"
key F3
until "CONFIGURE COMPUTER"
key F5
until "Print Aborted."
expect 42 4 "Print Aborted."
expect 42 5 "QX71.PRN: Permission denied"
key F10
until "SERVICE SOFTWARE CONFIGURATION MENU"
QXS
  qxs_exit
} >"$work/session.qxs"
chmod 644 "$work/session.qxs"
chmod 555 "$bench"
run() { (cd "$bench" && nobody "$QX71" --script "$work/session.qxs" --virtual-time --com1 sim --com2 none "$@"); }

out=$(run 2>&1) || fail "the session in the unwritable folder failed: $out"
[ ! -e "$bench/QX71.PRN" ] || fail "a printer file appeared in a folder nobody may write"

# Named on the command line, the same file is refused before any screen.
set +e
said=$(run --lpt1 file:QX71.PRN 2>&1 >/dev/null)
status=$?
set -e
[ "$status" = 2 ] || fail "--lpt1 file:QX71.PRN in the unwritable folder ended with $status, not 2"
grep -qF "QX71.PRN cannot be written: Permission denied" <<<"$said" || fail "no reason on stderr: $said"
echo "$E2E_NAME: ok"
