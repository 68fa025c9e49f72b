#!/usr/bin/env bash
# PROGRAM on the pty bench after the radio was aligned elsewhere (SERVICE
# on another bench, as the console's poke leaves it: TX power from 90 to
# 100, the tuning block's checksum made right).  PROGRAM reads the radio's
# alignment first and asks: F2 keeps the radio's (its tuning block stays
# byte for byte), F8 writes the codeplug's.  The program runs in a real
# terminal (tmux) against qx71-radio on a pty.
[ -n "${BASH_VERSION:-}" ] || exec bash "$0" "$@"
E2E_NAME=program_alignment
. "$(dirname "$0")/lib.bash"
need_built "$QX71" "$RADIO" "$MODULE"
need_tmux

# byte FILE OFFSET: one byte of an image file, decimal.
byte() { od -An -tu1 -j "$2" -N1 "$1" | tr -d ' '; }
# tuning FILE: the tuning block (image bytes 0x3B..0x8C) in hex.
tuning() { od -An -tx1 -j $((0x3B)) -N 82 "$1" | tr -d ' \n'; }
save_image() { bench "save $1" "save $1 done"; }
# align_radio VALUE: TX POWER SET (image byte 0x3E, radio 0xB63E) to VALUE,
# its checksum (image byte 0x7F, radio 0xB67F) following.
align_radio() {
  save_image "$work/before_poke.img"
  local old sum
  old=$(byte "$work/before_poke.img" $((0x3E)))
  sum=$(byte "$work/before_poke.img" $((0x7F)))
  sum=$(((sum + old - $1 + 256) % 256))
  bench "$(printf 'poke B63E %02X' "$1")" "poke B63E done"
  bench "$(printf 'poke B67F %02X' "$sum")" "poke B67F done"
}

start_radio --model 2 --serial SIM0000001
cp "$MODULE" "$work/"
start_on_bench "sleep 30"
keys F3
until_screen "GET / SAVE MENU"
read_radio "the first READ"

# ---- F2: the radio's alignment stays --------------------------------------
align_radio 100
save_image "$work/aligned.img"
[ "$(byte "$work/aligned.img" $((0x3E)))" = 100 ] || fail "the poke did not align the radio"
keys F8
until_screen "Press F8 AGAIN To Program Radio"
keys F8
until_screen "Alignment Value      Radio  Codeplug" 60
until_screen "TX POWER SET           100        90"
until_screen "KEEP RADIO'S        WRITE CODEPLUG'S"
screen | grep -qF "Programming Codeplug Block" && fail "blocks went out before the answer"
keys F2
until_screen "Programming Codeplug Block  320 of 320." "$program_deadline"
until_screen "GET / SAVE MENU" "$read_deadline"  # after the read-back of every block
no_error_box "PROGRAM keeping the radio's alignment"
save_image "$work/kept.img"
[ "$(tuning "$work/kept.img")" = "$(tuning "$work/aligned.img")" ] ||
  fail "the radio's tuning block changed: $(tuning "$work/aligned.img") -> $(tuning "$work/kept.img")"

# ---- F8: the codeplug's alignment goes in ----------------------------------
# The codeplug in memory took the radio's 100; the radio is aligned to 110.
align_radio 110
keys F8
until_screen "Press F8 AGAIN To Program Radio"
keys F8
until_screen "TX POWER SET           110       100" 60
keys F8
until_screen "Programming Codeplug Block  320 of 320." "$program_deadline"
until_screen "GET / SAVE MENU" "$read_deadline"  # after the read-back of every block
no_error_box "PROGRAM writing the codeplug's alignment"
save_image "$work/written.img"
[ "$(byte "$work/written.img" $((0x3E)))" = 100 ] || fail "F8 did not write the codeplug's TX power"
[ "$(tuning "$work/written.img")" = "$(tuning "$work/kept.img")" ] || fail "F8 wrote another tuning block than the codeplug's"
exit_program
