#!/usr/bin/env bash
# The read-back after PROGRAM on the pty bench, in real time, against
# qx71-radio: a radio that acknowledges the write of one block and keeps its
# old bytes there (forget@N) gets the VERIFY FAILED box naming the block
# and what it holds; PROGRAM AGAIN writes it whole and a sound radio reads
# back as sent ("Codeplug Verified OK.", its image file the codeplug
# programmed).  Then the link is cut while the blocks are read back: a radio
# switched off ends the read-back with the bus error, and another radio
# switched on in its place is named and gets nothing more.
[ -n "${BASH_VERSION:-}" ] || exec bash "$0" "$@"
E2E_NAME=verify_pty
. "$(dirname "$0")/lib.bash"
need_built "$QX71" "$RADIO" "$MODULE"
need_tmux

start_radio --image "$work/radio.img" --model 2 --serial E2E0000035
echo "save $work/factory.img" >&3
radio_says "save $work/factory.img done"
cp "$MODULE" "$work/"
start_on_bench "echo qx71 ended; sleep 60"
keys F3
until_screen "GET / SAVE MENU"
read_radio "the radio"

# Mode 1's slot (block 72, radio address 0x7838) holds other bytes in the
# radio than in memory, and the radio will not take the write of block 72.
bench "poke 7838 11 22 33 44" "poke 7838 done"
bench "fault forget@72" "fault forget@72 set"
keys F8
until_screen "Press F8 AGAIN To Program Radio"
keys F8
until_screen "Programming Codeplug Block  320 of 320." "$program_deadline"
until_screen "Verifying Codeplug Block" 30
until_screen "VERIFY FAILED" "$verify_deadline"
until_screen "Block 72 Reads Back Otherwise"
until_screen "Holding: MODE 01"
until_screen "The Codeplug In Memory Is Kept."
until_screen "PROGRAM AGAIN"
bench "save $work/forgot.img" "save $work/forgot.img done"
cmp -s -n 568 "$work/factory.img" "$work/forgot.img" || fail "blocks before 72 were not written as sent"
[ "$(od -An -tx1 -j 568 -N 4 "$work/forgot.img" | tr -d ' ')" = 11223344 ] ||
  fail "the radio did not keep its old bytes in block 72"

# PROGRAM AGAIN: the fault was one block's; this time every block holds.
keys F2
until_screen "Programming Codeplug Block" 30
until_screen "Programming Codeplug Block  320 of 320." "$program_deadline"
until_verified
until_screen "GET / SAVE MENU"
no_error_box "PROGRAM AGAIN"
screen | grep -qF "VERIFY FAILED" && fail "the second PROGRAM did not verify"
sleep 0.5
cmp "$work/factory.img" "$work/radio.img" || fail "the radio's codeplug is not the one programmed"

# The radio switched off while the blocks are read back.
keys F8
until_screen "Press F8 AGAIN To Program Radio"
keys F8
until_screen "Programming Codeplug Block  320 of 320." "$program_deadline"
# Blocks 50 to 59 on the counter.
until_screen "Verifying Codeplug Block  5" 60
bench "power off" "radio off"
until_screen "Serial Bus Error" 120
until_screen "The Verify Did Not Finish: Not"
screen | grep -qF "Codeplug Verified OK." && fail "a read-back cut short said verified"
keys F2
until_screen "GET / SAVE MENU"
bench "power on" "radio on"

# Another radio switched on in its place while the blocks are read back.
keys F8
until_screen "Press F8 AGAIN To Program Radio"
keys F8
until_screen "Programming Codeplug Block  320 of 320." "$program_deadline"
until_screen "Verifying Codeplug Block  5" 60
bench "factory 2 E2E0000777" "factory radio 2 E2E0000777 on the bench"
until_screen "Another Radio Answers: E2E0000777" 60
until_screen "Not The Radio Read: E2E0000035"
until_screen "The Verify Did Not Finish."
keys F2
until_screen "GET / SAVE MENU"
# The second radio was read, never written.
echo "frames" >&3
KEEP_OUTPUT=1 bench "status" ", frames "
grep -q "^cmd 59" "$work/radio.out" && fail "the radio swapped in got a codeplug write"

exit_program
echo "verify_pty: ok"
