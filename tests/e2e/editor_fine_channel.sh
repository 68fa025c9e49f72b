#!/usr/bin/env bash
# A 6.25 kHz channel typed in CHANGE/VIEW goes into the radio as the exact
# frequency word and comes back as typed.  A VHF radio (model code 91,
# 136 MHz base) kept in an image file: 155.00625 MHz typed as the receive
# frequency and "+5" as the transmit offset, seen on the mode screen and
# in the grid, PROGRAM; the image then holds mode 1's words 8B E1
# (receive, 3041 channels of 6.25 kHz above 136 MHz with the 6.25 kHz bit)
# and 8F 01 (160.00625 MHz); a READ of that image shows both again.
E2E_NAME=editor_fine_channel
. "$(dirname "$0")/lib.bash"
need_built "$QX71" "$RADIO" "$MODULE"

cp "$BUILD"/QX71OVL*.OVL "$work/"
[ -f "$BUILD/QX71.HLP" ] && cp "$BUILD/QX71.HLP" "$work/"
cp "$QX71_SOURCE_DIR/tests/screens/cfg/SHELLDEF.CFG" "$work/QX71.CFG"
# The radio's factory image, written when its bench ends.
echo quit | "$RADIO" --model 91 --serial 7761234567 --image "$work/radio.img" --quiet >/dev/null
[ "$(stat -c %s "$work/radio.img")" = 2560 ] || fail "qx71-radio wrote no image"

session() {  # session NAME: runs $work/NAME.qxs on the radio of the image
  local out
  out=$(cd "$work" && "$QX71" --script "$work/$1.qxs" --virtual-time --com1 sim:radio.img \
        --com2 none --lpt1 none 2>&1) || fail "session $1: $out"
}
words() { od -An -tx1 -j $((0x238)) -N 4 "$work/radio.img" | tr -s ' ' | sed 's/^ //'; }

[ "$(words)" != "8b e1 8f 01" ] || fail "the factory image already holds the channels"

{
  qxs_past_title
  qxs_read
  qxs_change_view
  cat <<'QXS'
key F5
until "MODE CONFIGURATION:  MODE 01 OF 04"
type "155.00625"
key Enter
type "+5"
key Enter
expect 3 11 "Receive Frequency (MHz)  > 155.00625      Band (MHz) > 150.8 - 174.0"
expect 3 12 "Transmit Frequency (MHz) > 160.00625 "
beeps 0
QXS
  qxs_program_changes
  echo quit
} >"$work/program.qxs"
session program
[ "$(words)" = "8b e1 8f 01" ] || fail "mode 1's frequency words after PROGRAM: $(words)"

{
  qxs_past_title
  qxs_read
  qxs_change_view
  cat <<'QXS'
key F3
until "CHANNEL GRID:  04 MODES"
expect 3 11 " 01   155.00625  160.00625  CSQ"
key F2
type "155.00625"
key Enter
expect 42 4 "Found: 155.00625"
expect 42 5 "MODE 01"
key Enter
until "MODE CONFIGURATION:  MODE 01 OF 04"
expect 3 11 "Receive Frequency (MHz)  > 155.00625 "
expect 3 12 "Transmit Frequency (MHz) > 160.00625 "
beeps 0
quit
QXS
} >"$work/readback.qxs"
session readback
echo "$E2E_NAME: ok"
