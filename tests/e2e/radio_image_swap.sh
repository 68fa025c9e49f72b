#!/usr/bin/env bash
# The image file of qx71-radio --image belongs to the radio the bench
# started with.  A radio swapped in at the console (factory, erase) is kept
# in memory only: neither its reset (after a COMM TEST, which shows its
# serial number) nor the end of qx71-radio writes it into the first
# radio's file, which holds the first radio as it left the bench.  Loading
# that file again puts the first radio back, kept in its file once more.
E2E_NAME=radio_image_swap
. "$(dirname "$0")/lib.bash"
CODEPLUG=$BUILD/tools/qx71-codeplug
need_built "$QX71" "$RADIO" "$CODEPLUG"

serial_in() { "$CODEPLUG" show "$1" | sed -n 's/^Serial  *//p'; }
said() {  # said TEXT: qx71-radio's console answered TEXT within 5 s
  for _ in $(seq 50); do grep -qF -- "$1" "$work/radio.out" && return 0; sleep 0.1; done
  fail "qx71-radio did not say \"$1\""
}
comm_test() {  # comm_test SERIAL: a COMM TEST in real time shows SERIAL
  cat >"$work/comm.qxs" <<QXS
until "SERVICE SOFTWARE CONFIGURATION MENU"
key F3
until "CONFIGURE COMPUTER"
key F3
until "Radio Communications OK." 30
expect 42 5 "Serial Number: $1"
key F10
until "SERVICE SOFTWARE CONFIGURATION MENU"
quit
QXS
  out=$(cd "$work" && "$QX71" --script "$work/comm.qxs" --com1 "$dev" --com2 none --lpt1 none 2>&1) ||
    fail "COMM TEST of $1: $out"
}

img=$work/first.img
start_radio --image "$img"
comm_test SIM0000001
[ "$(serial_in "$img")" = SIM0000001 ] || fail "the first radio's reset did not save it in its file"

echo "factory 2 SIM0000002" >&3
said "factory radio 2 SIM0000002 on the bench (kept in memory only)"
comm_test SIM0000002
[ "$(serial_in "$img")" = SIM0000001 ] || fail "the swapped-in radio's reset wrote $(serial_in "$img") into the first radio's file"
echo "erase" >&3
said "blank board on the bench (kept in memory only)"

echo "load $img" >&3
said "load $img done (kept in $img)"
comm_test SIM0000001
echo "factory 2 SIM0000003" >&3
said "factory radio 2 SIM0000003 on the bench"
echo "quit" >&3
for _ in $(seq 50); do kill -0 "$radio_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$radio_pid" 2>/dev/null && fail "qx71-radio did not quit"
radio_pid=
[ "$(serial_in "$img")" = SIM0000001 ] || fail "the end of qx71-radio wrote $(serial_in "$img") into the first radio's file"
echo "$E2E_NAME: ok"
