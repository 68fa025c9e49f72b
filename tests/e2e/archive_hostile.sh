#!/usr/bin/env bash
# Archive folders as a technician or an intruder leaves them, met by a bench
# user without root rights: a current data file cut short (SAVE keeps it
# aside and the older whole copy stays the "B" file), a data file that is a
# link to a file the bench user may read (SAVE and GET refuse it, nothing of
# that file lands in the archive), and in a folder the user may read but
# not write, an index whose header length is one short and an index that is
# a link (GET: "Archive File Is Damaged", and not opened).
E2E_NAME=archive_hostile
. "$(dirname "$0")/lib.bash"
need_built "$QX71" "$BUILD/QX71OVL1.OVL" "$BUILD/QX71OVL2.OVL" "$BUILD/QX71.HLP"
command -v setpriv >/dev/null || { echo "$E2E_NAME: setpriv is not installed (skipped)"; exit 77; }
as_nobody=()
if [ "$(id -u)" = 0 ]; then as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi

bench=$work/bench
mkdir -p "$bench/ARCH"
cp "$BUILD/QX71OVL1.OVL" "$BUILD/QX71OVL2.OVL" "$BUILD/QX71.HLP" "$bench/"
chmod 755 "$work"
chmod 777 "$bench" "$bench/ARCH"
# What the bench user may read and nobody should collect through the archive.
printf 'private notes of the bench user\n' >"$work/private"
chmod 644 "$work/private"
cp "$work/private" "$work/private.orig"

# session NAME PATH: a first start with the archive path PATH, a READ, then
# the rest of the script from stdin; run as the bench user.
session() {
  local name=$1 path=$2
  rm -f "$bench/QX71.CFG"
  { qxs_setup_paths "$path"; qxs_read; cat; echo quit; } >"$bench/$name.qxs"
  chmod 644 "$bench/$name.qxs"
  (cd "$bench" && "${as_nobody[@]}" "$QX71" --script "$name.qxs" --virtual-time --com1 sim >"$work/$name.out" 2>&1) || {
    cat "$work/$name.out"
    fail "session $name failed"
  }
}

# Two saves: the index, the current and the previous codeplug, both whole.
session first 'C:\ARCH' <<'QXS'
key F7
until "Archive File Does NOT exist"
key F2
until "S/N Not In Archive."
key F8
until "Archive Updated OK."
until "FILE BACKUP PROCEDURE"
key F10
until "GET / SAVE MENU"
key F7
until "S/N Already In Archive."
key F8
until "Archive Updated OK."
until "FILE BACKUP PROCEDURE"
key F10
until "GET / SAVE MENU"
QXS
[ "$(stat -c %s "$bench/ARCH/BSIM0000.001")" = 2560 ] || fail "no whole previous codeplug after two saves"
cp "$bench/ARCH/BSIM0000.001" "$work/older.img"

# The current copy cut short: kept aside, the older one stays the "B" file.
truncate -s 1000 "$bench/ARCH/ASIM0000.001"
session cut 'C:\ARCH' <<'QXS'
key F7
until "S/N Already In Archive."
key F8
until "Is Not A Whole"
until "ASIM0000.001.DAMAGED; BSIM0000.001 Kept."
key F2
until "Archive Updated OK."
until "FILE BACKUP PROCEDURE"
key F10
until "GET / SAVE MENU"
QXS
cmp -s "$bench/ARCH/BSIM0000.001" "$work/older.img" || fail "the cut copy replaced the older whole one"
[ "$(stat -c %s "$bench/ARCH/ASIM0000.001.DAMAGED")" = 1000 ] || fail "the cut copy was not kept aside"
[ "$(stat -c %s "$bench/ARCH/ASIM0000.001")" = 2560 ] || fail "the new codeplug was not saved"

# The current copy a link to the bench user's private file: refused.
rm "$bench/ARCH/ASIM0000.001"
ln -s "$work/private" "$bench/ARCH/ASIM0000.001"
session link 'C:\ARCH' <<'QXS'
key F7
until "S/N Already In Archive."
key F8
until "ASIM0000.001 Is A Link, Not A File:"
key F2
until "FILE BACKUP PROCEDURE"
key F10
until "GET / SAVE MENU"
key F3
until "RADIO SERIAL NUMBERS"
key F8
until "File ASIM0000.001 is a link, not a file:"
key F2
until "GET / SAVE MENU"
QXS
[ -L "$bench/ARCH/ASIM0000.001" ] || fail "the link was replaced"
cmp -s "$work/private" "$work/private.orig" || fail "the private file was written through the link"
cmp -s "$bench/ARCH/BSIM0000.001" "$work/older.img" || fail "the previous codeplug changed"
if grep -rlq "private notes" "$bench/ARCH"; then fail "the private file's bytes were copied into the archive"; fi

# A folder the bench user may read but not write: its index one byte short
# in its header length, then a link to another folder's index.
mkdir "$bench/RO"
cp "$bench/ARCH/QX71M.DBF" "$bench/RO/QX71M.DBF"
printf '\301' | dd of="$bench/RO/QX71M.DBF" bs=1 seek=8 conv=notrunc status=none  # 193
chmod 644 "$bench/RO/QX71M.DBF"
chmod 555 "$bench/RO"
session readonly 'C:\RO' <<'QXS'
key F3
until "Archive File Is Damaged: Its Header"
key F2
until "RADIO SERIAL NUMBERS"
key F10
until "GET / SAVE MENU"
QXS
chmod 755 "$bench/RO"
rm "$bench/RO/QX71M.DBF"
ln -s ../ARCH/QX71M.DBF "$bench/RO/QX71M.DBF"
chmod 555 "$bench/RO"
cp "$bench/ARCH/QX71M.DBF" "$work/index.before"
session indexlink 'C:\RO' <<'QXS'
key F3
until "QX71M.DBF is a link: not opened"
key F10
until "GET / SAVE MENU"
QXS
cmp -s "$bench/ARCH/QX71M.DBF" "$work/index.before" || fail "the index behind the link changed"
chmod 755 "$bench/RO"
echo "$E2E_NAME: ok"
